// The text box control's widget: a view that draws only the visible lines of
// the model's line list, so that appending thousands of lines costs nothing
// until they are drawn, and drawing costs only the lines on the screen (a
// page that scrolls by a few lines is moved, and only the new lines drawn). The
// user scrolls, selects whole lines (click, drag, Shift+click, Ctrl+A) and
// copies them (Ctrl+C); a drag past the upper or lower edge scrolls the view
// that way for as long as the mouse is held there.
#ifndef UI_TEXT_BOX_H
#define UI_TEXT_BOX_H

#include "text_lines.h"

#include <QtCore/QBasicTimer>
#include <QtWidgets/QAbstractScrollArea>

#include <memory>
#include <string>
#include <string_view>

class TextBox : public QAbstractScrollArea {
  public:
    using Lines = TextLines;

    explicit TextBox(QWidget *parent = nullptr);

    // The model's lines, shared: the view reads them when it draws.
    void setLines(std::shared_ptr<const Lines> lines);
    // The model gained lines at its end since the last update.
    void showAppended();
    // The model changed in any other way.
    void showAll();

    // Lines that the view shows at present, and the text of one of them.
    int shownLines() const;
    QString shownLine(int index) const;
    // The selected lines, joined by newlines (what Ctrl+C copies).
    QString selectedText() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    int lineHeight() const;
    int visibleLines() const;
    int lineAt(int y) const;
    void dragTo(int y);
    void updateScrollBars(bool followEnd);
    void measureFont();
    void widen(size_t from);
    void measure(std::string_view line, const QFontMetrics &metrics);

    std::shared_ptr<const Lines> lines_;
    size_t shown_ = 0;
    int widest_ = 0;          // pixels that the widest shown line takes in the font
    std::string widestText_;  // that line
    double asciiAdvance_ = 0; // pixels of the font's widest printable ASCII character
    int anchor_ = -1;         // selection: lines anchor_ to cursor_, both included
    int cursor_ = -1;
    bool dragging_ = false;  // the left button is held since a press in the box
    int dragY_ = 0;          // where the drag is, in the viewport's coordinates
    QBasicTimer dragScroll_; // runs while a drag is held beyond an edge
};

#endif
