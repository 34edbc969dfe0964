#pragma once
// The line style of a border: pattern, width and colour.

#include <optional>

class ReportEngineElementBorder {
  public:
    ReportEngineElementBorder() = default;
    // Stores the three values unchanged; a value that is not given stays nothing.
    ReportEngineElementBorder(std::optional<int> pattern, std::optional<double> width,
                              std::optional<int> color = std::nullopt)
        : Pattern(pattern), Width(width), Color(color) {}

    // Line type code, handed unchanged to the graphics layer.
    std::optional<int> Pattern;
    // Line width in cm.
    std::optional<double> Width;
    // Colour number: red + 256 * green + 65536 * blue + 16777216.
    std::optional<int> Color;

    bool operator==(const ReportEngineElementBorder&) const = default;
};
