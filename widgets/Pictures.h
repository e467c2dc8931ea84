#pragma once

#include <QPixmap>

namespace selvane {

// The two pictures, read from files delivered beside the program the first time a
// window asks for them and kept for the rest of the run. A null pixmap when the
// file cannot be read; the next call then tries again.
QPixmap Selvanebanner();
QPixmap Icon256();

} // namespace selvane
