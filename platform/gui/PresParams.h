#pragma once
// Presentation parameters: pairs of a key and a value handed to a part at
// construction. Keys: 2 foreground colour, 4 background colour, 6 and 8
// foreground and background of a highlighted item, 10 and 12 foreground and
// background of a disabled control, 16 font (a compound font name such as
// "8.MS Sans Serif"). Colours are colour numbers of the graphics layer (RGB
// numbers from 16777216 up, palette numbers 0 to 15, negative system colours).
//
// The process-wide arrays (`aStaticPP`, `aSLEPP`, ...) are arrays of {key,
// value} arrays; fromValue() reads one.

#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>
#include <optional>
#include <utility>

#include "platform/gfx/Font.h"
#include "platform/vars/Value.h"

namespace xb {

using vars::Value;

namespace pp {
inline constexpr int Foreground = 2;
inline constexpr int Background = 4;
inline constexpr int HiliteForeground = 6;
inline constexpr int HiliteBackground = 8;
inline constexpr int DisabledForeground = 10;
inline constexpr int DisabledBackground = 12;
inline constexpr int Font = 16;
}  // namespace pp

class PresParams {
  public:
    PresParams() = default;
    PresParams(std::initializer_list<std::pair<int, Value>> items);
    // An array of {key, value} arrays; anything else gives no parameters.
    static PresParams fromValue(const Value& array);
    Value toValue() const;

    bool isEmpty() const { return items_.isEmpty(); }
    // The first value of a key.
    std::optional<Value> get(int key) const;
    // A colour by key, when the key is present with a number.
    std::optional<int> color(int key) const;
    // Replaces the value of a key (appends it when missing).
    void set(int key, const Value& value);
    // Adds every pair of another set, replacing values of the same keys.
    void merge(const PresParams& other);
    const QList<std::pair<int, Value>>& items() const { return items_; }

  private:
    QList<std::pair<int, Value>> items_;
};

// Qt colour of a colour number (through the graphics layer).
QColor qColorOf(int color);

// Font of a compound font name "<points>.<family>[ Bold][ Italic]"
// ("8.MS Sans Serif", "12.MS Sans Serif Bold"), the family through its stand-in
// (gfx::standInFamily); the application font when the name has no size.
QFont fontFromCompoundName(const QString& name);
// The compound name of a font.
QString compoundFontName(const QFont& font);
// The Qt font of a graphics-layer font for a window on the screen: a height is
// the character cell (ascent + descent) in screen pixels, as the renderer
// draws the same font on a page of one unit per pixel.
QFont screenFont(const gfx::Font& font);

}  // namespace xb
