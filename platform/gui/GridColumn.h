#pragma once
// One column of a GridBrowse: its heading, its cells and its footer.
//
// A column is no widget of its own: the browse lays out and paints all of its
// columns. What a column holds is what its owner sets:
//   - presentation settings by key (colpp below), applied when the column is
//     created: heading, data and footer colours, fonts, alignment, the data
//     cell width and the first texts of the heading and the footer;
//   - the data link, asked for the text of the cell of the current record, and
//     the colour block, asked for {foreground, background} of that cell (the
//     browse calls both for each visible row with that row's record current);
//   - a heading whose click runs onHeadingSelected, a footer whose first cell
//     text, presentation and cargo can be read and set, a data area with a
//     cell rectangle and a highlight per visible row, a width and a cargo.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "platform/gui/PresParams.h"
#include "platform/vars/Value.h"

namespace xb {

class GridBrowse;

// Presentation keys of a browse column.
namespace colpp {
inline constexpr int DataForeground = 101;
inline constexpr int DataBackground = 102;
inline constexpr int HiliteForeground = 103;
inline constexpr int HiliteBackground = 104;
inline constexpr int DataFont = 105;
inline constexpr int DataCellWidth = 106;
inline constexpr int DataAlign = 110;
inline constexpr int FooterForeground = 117;
inline constexpr int FooterBackground = 118;
inline constexpr int FooterFont = 119;
inline constexpr int FooterAlign = 121;
inline constexpr int HeadingText = 123;
inline constexpr int HeadingForeground = 124;
inline constexpr int HeadingBackground = 125;
inline constexpr int HeadingFont = 126;
inline constexpr int HeadingAlign = 128;
inline constexpr int FooterText = 130;
}  // namespace colpp

// Alignment flags of cells, headings and footers (added): left 0, centred 1,
// right 2; vertically centred 4.
namespace colalign {
inline constexpr int Left = 0;
inline constexpr int Centre = 1;
inline constexpr int Right = 2;
inline constexpr int VCentre = 4;
}  // namespace colalign

// A cell rectangle in the browse's toolkit coordinates (pixels from the
// lower-left corner of the browse, y upwards); right and top are exclusive.
struct CellRect {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool isNull() const { return right <= left || top <= bottom; }
};

class GridColumn : public QObject {
    Q_OBJECT
  public:
    // The first cell of the footer: its text, presentation (keys 117, 118, 119
    // and 121) and a free slot.
    struct Footer {
        PresParams presParams;
        QString text;
        vars::Value cargo;
    };

    explicit GridColumn(QObject* parent = nullptr);
    ~GridColumn() override;

    // Settings, applied by create() (and kept afterwards).
    void setPresParam(int key, const vars::Value& value);
    std::optional<vars::Value> presParam(int key) const { return presParams_.get(key); }
    const PresParams& presParams() const { return presParams_; }

    // Takes the heading text, the footer's first cell and the data cell width
    // from the settings.
    void create();
    bool isCreated() const { return created_; }

    // The browse that shows the column (set when it is added), or nullptr.
    GridBrowse* browse() const { return browse_; }

    vars::Value cargo;
    std::function<QString()> dataLink;
    std::function<std::pair<int, int>()> colorBlock;

    // Heading.
    QString headingText() const { return heading_; }
    void setHeadingText(const QString& text);
    std::function<void(GridColumn* column)> onHeadingSelected;

    // Footer.
    Footer footer;
    void setFooterText(const QString& text);

    // Data area: a double click on a cell runs onDataDblClick with the point
    // in the browse's toolkit coordinates.
    std::function<void(GridColumn* column, QPoint pos)> onDataDblClick;
    // The rectangle of the cell in visible row `row` (1-based); a null
    // rectangle when the row or the column is not shown.
    CellRect cellRect(int row) const;
    void hiliteCell(int row, bool on = true, bool frame = false);
    bool isCellHilited(int row) const { return hilited_.contains(row); }
    void clearHilite() { hilited_.clear(); }

    // Width in pixels (the height of a size is the row height's business).
    int width() const { return width_; }
    void setWidth(int pixels);
    void setSize(const QSize& size) { setWidth(size.width()); }

    // Colours and fonts as the browse paints them.
    int alignment(int key, int fallback) const;

  private:
    friend class GridBrowse;
    void changed();

    QPointer<GridBrowse> browse_;
    PresParams presParams_;
    QString heading_;
    QSet<int> hilited_;
    int width_ = 80;
    bool created_ = false;
};

}  // namespace xb
