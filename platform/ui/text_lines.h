// The lines of a text box, kept back to back in one buffer with the end of
// each: appending a line copies its text once and allocates nothing of its
// own, so a trace console takes thousands of lines at the cost of a copy, and
// holds them in little more memory than their text. Lines are read as views.
#ifndef UI_TEXT_LINES_H
#define UI_TEXT_LINES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
  public:
    size_t size() const { return ends_.size(); }

    // Line i (i < size()), valid until the lines change.
    std::string_view operator[](size_t i) const {
        const size_t begin = start(i);
        return std::string_view(text_.data() + begin, ends_[i] - begin);
    }

    void append(const char *line, size_t length) {
        text_.append(line, length);
        ends_.push_back(text_.size());
    }

    // Inserts before line i (i <= size()).
    void insert(size_t i, const char *line, size_t length) {
        const size_t begin = i < ends_.size() ? start(i) : text_.size();
        text_.insert(begin, line, length);
        ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(i), begin);
        for (size_t k = i; k < ends_.size(); ++k)
            ends_[k] += length;
    }

    // Removes line i (i < size()).
    void erase(size_t i) {
        const size_t begin = start(i);
        const size_t length = ends_[i] - begin;
        text_.erase(begin, length);
        ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t k = i; k < ends_.size(); ++k)
            ends_[k] -= length;
    }

  private:
    size_t start(size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    // Every line's text, one after another. A string, not a vector of char:
    // at -O3 g++ 12 reports a range insert into a vector that it knows to be
    // empty as an overflow (-Wstringop-overflow), wrongly.
    std::string text_;
    std::vector<size_t> ends_; // where each line ends in text_
};

#endif
