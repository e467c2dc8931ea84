#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <string_view>

namespace selvane::controlwnd {

// The main window's fixed layout in its content area's coordinates: the window places its
// controls by this table, ControlWndLayoutTest checks them against it, and the checks that drive
// the real program on a display read it from a shell file that CMake writes from this header
// (ui/CMakeLists.txt). So keep an entry on one line, {"name", {x, y, width, height}}, and the
// content size as kContentSize(width, height).
struct ControlPlace {
    std::string_view name;
    QRect rect;
};

inline constexpr QSize kContentSize(700, 600);

inline constexpr ControlPlace kControlPlaces[] = {
    {"pFld", {235, 165, 50, 22}},
    {"clearBtn", {300, 530, 100, 50}},
    {"helpBtn", {554, 531, 100, 50}},
    {"calcBtn", {45, 530, 125, 50}},
    {"ResultsFld", {50, 193, 600, 325}},
    // The banner starts 3 left of the window's edge and runs on past its right edge.
    {"Canvas1", {-3, 0, 935, 90}},
    // The by-line on the banner, in the window's coordinates like the rest.
    {"Label1", {401, 35, 127, 20}},
    {"NumFld", {50, 165, 184, 22}},
};

constexpr std::optional<QRect> FindPlace(std::string_view name)
{
    for (const ControlPlace& place : kControlPlaces) {
        if (place.name == name) {
            return place.rect;
        }
    }
    return std::nullopt;
}

// The place of the control `name`; a name that the table lacks does not compile.
consteval QRect PlaceOf(std::string_view name)
{
    const std::optional<QRect> place = FindPlace(name);
    if (!place) {
        throw "no such control in kControlPlaces";
    }
    return *place;
}

} // namespace selvane::controlwnd
