// The text box control's widget (see text_box.h).
#include "text_box.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QTimerEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
const int kMargin = 3;
const int kDragScrollMs = 50; // a drag held beyond an edge scrolls this often
} // namespace

TextBox::TextBox(QWidget *parent) : QAbstractScrollArea(parent), lines_(std::make_shared<Lines>()) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Scroll bars that fill their own background: a slider that moves (every
    // append to a full box) repaints the bar alone, not the group boxes and
    // panel behind it.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setAutoFillBackground(true);
    setMinimumSize(80, 40);
    measureFont();
}

void TextBox::setLines(std::shared_ptr<const Lines> lines) {
    lines_ = lines ? std::move(lines) : std::make_shared<Lines>();
    showAll();
}

namespace {

// A line of the model as Qt text.
QString lineText(std::string_view line) {
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// Whether a line holds printable ASCII characters only.
bool printableAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

void TextBox::measureFont() {
    const QFontMetricsF metrics(font());
    asciiAdvance_ = 0.0;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        asciiAdvance_ = std::max(asciiAdvance_, metrics.horizontalAdvance(QChar(c)));
}

// Measures lines from..shown_ as the font draws them and keeps the widest,
// so that an append measures only the new lines. Measuring a line costs a few
// microseconds, so it is done only where the line may be the widest: a line
// of printable ASCII is no wider than its length times the widest such
// character (plus a pixel or two of rounding), and the widest line's own text
// is no wider than itself.
void TextBox::widen(size_t from) {
    const QFontMetrics metrics = fontMetrics();
    for (size_t i = from; i < shown_; ++i) {
        const std::string_view line = (*lines_)[i];
        const double bound = static_cast<double>(line.size()) * asciiAdvance_ + 2.0;
        if ((bound <= widest_ && printableAscii(line)) || line == widestText_)
            continue;
        measure(line, metrics);
    }
}

// Keeps the line as the widest when the font draws it wider.
void TextBox::measure(std::string_view line, const QFontMetrics &metrics) {
    const int width = metrics.horizontalAdvance(lineText(line));
    if (width > widest_) {
        widest_ = width;
        widestText_.assign(line);
    }
}

void TextBox::showAppended() {
    const QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const size_t before = std::min(shown_, lines_->size());
    shown_ = lines_->size();
    widen(before);
    updateScrollBars(atEnd); // following the end scrolls what is drawn already
    // Only the page from the first new line down is drawn again.
    const int top =
        kMargin + (static_cast<int>(before) - verticalScrollBar()->value()) * lineHeight();
    if (top < viewport()->height())
        viewport()->update(0, std::max(0, top), viewport()->width(), viewport()->height());
}

void TextBox::showAll() {
    const QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    shown_ = lines_->size();
    widest_ = 0;
    widestText_.clear();
    // The longest line first: most others are then known to be narrower.
    size_t longest = 0;
    for (size_t i = 1; i < shown_; ++i)
        if ((*lines_)[i].size() > (*lines_)[longest].size())
            longest = i;
    if (shown_ > 0)
        measure((*lines_)[longest], fontMetrics());
    widen(0);
    const int last = static_cast<int>(shown_) - 1;
    anchor_ = std::min(anchor_, last);
    cursor_ = std::min(cursor_, last);
    updateScrollBars(atEnd);
    viewport()->update();
}

int TextBox::shownLines() const {
    return static_cast<int>(shown_);
}

QString TextBox::shownLine(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= std::min(shown_, lines_->size()))
        return QString();
    return lineText((*lines_)[static_cast<size_t>(index)]);
}

QString TextBox::selectedText() const {
    if (anchor_ < 0 || cursor_ < 0)
        return QString();
    QStringList out;
    for (int i = std::min(anchor_, cursor_); i <= std::max(anchor_, cursor_); ++i)
        out << shownLine(i);
    return out.join(QLatin1Char('\n'));
}

int TextBox::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int TextBox::visibleLines() const {
    return std::max(1, viewport()->height() / lineHeight());
}

int TextBox::lineAt(int y) const {
    const int line = verticalScrollBar()->value() + std::max(0, y - kMargin) / lineHeight();
    return std::min(line, static_cast<int>(shown_) - 1);
}

void TextBox::updateScrollBars(bool followEnd) {
    QScrollBar *v = verticalScrollBar();
    const int page = visibleLines();
    v->setPageStep(page);
    v->setRange(0, std::max(0, static_cast<int>(shown_) - page));
    if (followEnd)
        v->setValue(v->maximum());
    QScrollBar *h = horizontalScrollBar();
    const int width = std::min(widest_, 1 << 24) + 2 * kMargin;
    h->setPageStep(viewport()->width());
    h->setSingleStep(fontMetrics().averageCharWidth() * 4);
    h->setRange(0, std::max(0, width - viewport()->width()));
}

void TextBox::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int first = verticalScrollBar()->value();
    const int x = kMargin - horizontalScrollBar()->value();
    const int count = static_cast<int>(std::min(shown_, lines_->size()));
    const int low = std::min(anchor_, cursor_);
    const int high = std::max(anchor_, cursor_);
    for (int i = first, y = kMargin; i < count && y < viewport()->height(); ++i, y += height) {
        if (low >= 0 && i >= low && i <= high) {
            painter.fillRect(0, y, viewport()->width(), height, palette().highlight());
            painter.setPen(palette().highlightedText().color());
        } else {
            painter.setPen(palette().text().color());
        }
        painter.drawText(x, y + ascent, lineText((*lines_)[static_cast<size_t>(i)]));
    }
}

void TextBox::scrollContentsBy(int dx, int dy) {
    // Moves the lines already drawn instead of drawing the page anew; the
    // strip that the move exposes is drawn, and so is the top margin's height
    // below it, where the move brings the margin or part of a line.
    const int by = dy * lineHeight();
    viewport()->scroll(dx, by);
    viewport()->update(0, 0, viewport()->width(), kMargin + std::max(0, by));
}

void TextBox::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        showAll(); // the lines' widths and height are the font's
    }
}

void TextBox::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    const QScrollBar *bar = verticalScrollBar();
    updateScrollBars(bar->value() >= bar->maximum());
}

void TextBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || shown_ == 0)
        return;
    const int line = lineAt(static_cast<int>(event->position().y()));
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0)
        anchor_ = line;
    cursor_ = line;
    dragging_ = true;
    viewport()->update();
}

void TextBox::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton) || !dragging_ || anchor_ < 0 || shown_ == 0)
        return;
    dragTo(static_cast<int>(event->position().y()));
}

void TextBox::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragScroll_.stop();
    }
}

void TextBox::timerEvent(QTimerEvent *event) {
    if (event->timerId() != dragScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (dragging_ && anchor_ >= 0 && shown_ > 0)
        dragTo(dragY_);
    else
        dragScroll_.stop();
}

// Extends the selection to the line at y. Beyond the upper or lower edge the
// view scrolls that way, the more lines the farther the mouse is, the
// selection follows to the line at that edge, and the timer goes on
// scrolling while the mouse stays there.
void TextBox::dragTo(int y) {
    dragY_ = y;
    const int height = viewport()->height();
    const int beyond = y < 0 ? y : (y >= height ? y - height + 1 : 0);
    if (beyond == 0) {
        dragScroll_.stop();
        cursor_ = lineAt(y);
    } else {
        QScrollBar *bar = verticalScrollBar();
        const int lines = 1 + std::abs(beyond) / lineHeight();
        bar->setValue(bar->value() + (beyond < 0 ? -lines : lines));
        // The line at that edge that is shown whole.
        const int whole = std::max(0, (height - kMargin) / lineHeight() - 1);
        cursor_ =
            beyond < 0 ? lineAt(0) : std::min(bar->value() + whole, static_cast<int>(shown_) - 1);
        if (!dragScroll_.isActive())
            dragScroll_.start(kDragScrollMs, this);
    }
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::SelectAll) && shown_ > 0) {
        anchor_ = 0;
        cursor_ = static_cast<int>(shown_) - 1;
        viewport()->update();
    } else if (event->matches(QKeySequence::Copy)) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(selectedText());
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event); // arrows and pages scroll
    }
}
