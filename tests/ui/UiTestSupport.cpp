#include "UiTestSupport.h"

#include "app/Startup.h"
#include "ui/ControlWnd.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace selvane::test {

void FakePlatform::ShowMessage(QWidget*, const QString& text)
{
    messages.append(text);
}

std::optional<QString> FakePlatform::ChooseExistingFile(QWidget*)
{
    ++fileDialogs;
    if (files.empty()) {
        return std::nullopt;
    }
    // Returned straight from the queue: with a local optional<QString>, GCC 12 at
    // -O2 warns of an uninitialised QString that is not.
    const auto drop = qScopeGuard([this] { files.pop_front(); });
    return files.front();
}

QDateTime FakePlatform::Now()
{
    ++clockReads;
    const QDateTime reading = now;
    now = now.addSecs(stepSeconds);
    return reading;
}

MainWindowUnderTest::MainWindowUnderTest()
{
    window = ControlWnd::instance();
    window->activateWindow();
    active = QTest::qWaitForWindowActive(window);
    pFld = window->findChild<QLineEdit*>(QStringLiteral("pFld"));
    results = window->findChild<QTextEdit*>(QStringLiteral("ResultsFld"));
}

void MainWindowUnderTest::ShowReport(const QString& text)
{
    results->setPlainText(text);
    results->show();
}

void MainWindowUnderTest::PressLoad()
{
    auto* calc = window->findChild<QPushButton*>(QStringLiteral("calcBtn"));
    QTest::mousePress(calc, Qt::LeftButton);
    QTest::mouseRelease(calc, Qt::LeftButton);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(bytes);
    return path;
}

QStringList OpenWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            names.append(w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className())
                             : w->objectName());
        }
    }
    return names;
}

void DeleteAllWindows()
{
    DeleteTopLevelWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace selvane::test
