// Configuration of IVI engine sessions: the option string, the configuration
// store of logical names, resource-name resolution and the default setup.
#include "c_locale.h"
#include "ivi_internal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ivi {

namespace {

constexpr size_t kMaxText = 255; // the 256-byte outputs of the resolution

// What one reading of the store may hold, whatever the file: a line's text
// from its first non-blank character (a comment's is never kept), the
// logical names, and the setup lines of one name. Each is far beyond what a
// store can use.
constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxNames = 100000;
constexpr size_t kMaxSetupLines = 1000;

using View = std::string_view;

// Blanks and letter case of the C locale, whatever locale the program set;
// inline, since the store's reading runs them on every byte.
inline bool blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline unsigned char lowerByte(char c) {
    return (unsigned char)CLocale_tolower((unsigned char)c);
}

// The text from its first non-blank character on.
inline View skipBlanks(View text) {
    size_t b = 0;
    while (b < text.size() && blank(text[b]))
        ++b;
    return text.substr(b);
}

inline bool startsComment(char c) {
    return c == '#' || c == ';';
}

inline View trimView(View text) {
    text = skipBlanks(text);
    size_t e = text.size();
    while (e > 0 && blank(text[e - 1]))
        --e;
    return text.substr(0, e);
}

inline bool equalView(View a, View b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerByte(a[i]) != lowerByte(b[i]))
            return false;
    }
    return true;
}

struct BoolWord {
    const char *word;
    bool value;
};
const BoolWord kBoolWords[] = {
    {"1", true},      {"0", false},      {"true", true},
    {"false", false}, {"vi_true", true}, {"vi_false", false},
};

bool parseBool(const std::string &text, bool &out) {
    for (const auto &w : kBoolWords) {
        if (equalText(text, w.word)) {
            out = w.value;
            return true;
        }
    }
    return false;
}

// The boolean options of the option string and where each one goes.
struct BoolOption {
    const char *name;
    bool Options::*field;
};
const BoolOption kBoolOptions[] = {
    {"Simulate", &Options::simulate},
    {"RangeCheck", &Options::rangeCheck},
    {"QueryInstrStatus", &Options::queryInstrStatus},
    {"Cache", &Options::cache},
    {"RecordCoercions", &Options::recordCoercions},
    {"InterchangeCheck", &Options::interchangeCheck},
};

} // namespace

bool equalText(const std::string &a, const std::string &b) {
    return equalView(a, b);
}

std::string trim(const std::string &text) {
    return std::string(trimView(text));
}

ViStatus parseOptions(const char *text, Options &out, std::string &elaboration) {
    out = Options{};
    const std::string s = text ? text : "";
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t comma = s.find(',', pos);
        const size_t itemEnd = comma == std::string::npos ? s.size() : comma;
        const size_t eq = s.find('=', pos);
        if (eq == std::string::npos || eq > itemEnd) {
            const std::string item = trim(s.substr(pos, itemEnd - pos));
            if (!item.empty()) {
                elaboration = "Option \"" + item + "\" has no value.";
                return IVI_ERROR_MISSING_OPTION_VALUE;
            }
            pos = itemEnd + 1;
            continue;
        }
        const std::string name = trim(s.substr(pos, eq - pos));
        if (name.empty()) {
            elaboration = "Option \"" + trim(s.substr(pos, itemEnd - pos)) + "\" has no name.";
            return IVI_ERROR_MISSING_OPTION_NAME;
        }
        if (equalText(name, "DriverSetup")) {
            out.driverSetup = trim(s.substr(eq + 1)); // the rest, commas included
            return VI_SUCCESS;
        }
        const std::string value = trim(s.substr(eq + 1, itemEnd - eq - 1));
        if (value.empty()) {
            elaboration = "Option \"" + name + "\" has no value.";
            return IVI_ERROR_MISSING_OPTION_VALUE;
        }
        if (equalText(name, "LogicalName")) {
            out.logicalName = value;
        } else {
            const BoolOption *opt = nullptr;
            for (const auto &o : kBoolOptions) {
                if (equalText(name, o.name))
                    opt = &o;
            }
            if (opt == nullptr) {
                elaboration = "Option name \"" + name + "\" is not known.";
                return IVI_ERROR_BAD_OPTION_NAME;
            }
            if (!parseBool(value, out.*(opt->field))) {
                elaboration = "Value \"" + value + "\" of option \"" + name +
                              "\" is none of 1, 0, true, false, VI_TRUE, VI_FALSE.";
                return IVI_ERROR_BAD_OPTION_VALUE;
            }
        }
        pos = itemEnd + 1;
    }
    return VI_SUCCESS;
}

// Where the first item of an option string with that name begins, npos
// when it has none. The search ends at DriverSetup, which takes the rest of
// the string, commas included.
static size_t findItem(const std::string &s, const char *name) {
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t comma = s.find(',', pos);
        const size_t itemEnd = comma == std::string::npos ? s.size() : comma;
        const size_t eq = s.find('=', pos);
        if (eq != std::string::npos && eq < itemEnd) {
            const std::string item = trim(s.substr(pos, eq - pos));
            if (equalText(item, name))
                return pos;
            if (equalText(item, "DriverSetup"))
                return std::string::npos;
        }
        pos = itemEnd + 1;
    }
    return std::string::npos;
}

// Splits an option string at its DriverSetup item: head is what comes
// before it (without the joining comma), setup the item to the end.
static void splitDriverSetup(const std::string &s, std::string &head, std::string &setup) {
    const size_t pos = findItem(s, "DriverSetup");
    if (pos == std::string::npos) {
        head = s;
        setup.clear();
        return;
    }
    head = s.substr(0, pos);
    while (!head.empty() && (head.back() == ',' || blank(head.back())))
        head.pop_back();
    setup = trim(s.substr(pos));
}

std::string storePath() {
    const char *env = std::getenv("IVI_CONFIG_STORE");
    if (env != nullptr && env[0] != '\0')
        return env;
    const char *home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return "";
    return std::string(home) + "/.config/ovix/ivi_config_store.txt";
}

namespace {

enum class Key { Resource, Options, Setup };
struct KeyRow {
    View word;
    Key key;
};
const KeyRow kKeys[] = {
    {"resource", Key::Resource}, {"options", Key::Options}, {"setup", Key::Setup}};

// The line and the reason come first and the file last, so that a long path
// is what the 255 characters of an elaboration cut.
std::string storeLineText(const std::string &path, uint64_t line, const std::string &what) {
    return "Configuration store, line " + std::to_string(line) + ": " + what + " File: " + path;
}

ViStatus formatError(std::string &elaboration, const std::string &path, uint64_t line,
                     const std::string &what) {
    elaboration = storeLineText(path, line, what);
    return IVI_ERROR_INVALID_FILE_FORMAT;
}

ViStatus fileError(std::string &elaboration, const std::string &path, ViStatus status,
                   const std::string &what) {
    elaboration = "Configuration store: " + what + " File: " + path;
    return status;
}

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one
// fills the buffer. Only one of the two is called on a given system.
[[maybe_unused]] inline const char *errorText(const char *text, const char *) {
    return text;
}
[[maybe_unused]] inline const char *errorText(int, const char *buffer) {
    return buffer;
}

// A store that cannot be opened, with the system's reason.
ViStatus cannotOpen(std::string &elaboration, const std::string &path, int error) {
    char buffer[128] = "";
    const char *reason = errorText(strerror_r(error, buffer, sizeof buffer), buffer);
    return fileError(elaboration, path, IVI_ERROR_CANNOT_OPEN_FILE,
                     std::string("the file cannot be opened: ") + reason + ".");
}

// The logical names seen so far, matched without regard to case: their
// lower-case texts one after another and an open-addressed table that holds
// each name's hash beside its number, so that a look-up touches one place of
// the table and the texts only when the hashes agree. A store of many names
// costs a few compact arrays rather than an allocation per name.
class NameSet {
  public:
    // Brings the table's place for a hash into the cache ahead of insert.
    void prefetch(uint32_t hash) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }

    // Adds a name of that hash; false when it is there already.
    bool insert(View name, uint32_t hash) {
        if (2 * (count() + 1) > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        size_t slot = hash & mask;
        for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
            if ((uint32_t)(slots_[slot] >> 32) == hash &&
                sameAs((size_t)(uint32_t)slots_[slot] - 1, name))
                return false;
        }
        slots_[slot] = ((uint64_t)hash << 32) | (uint32_t)(count() + 1);
        const size_t at = text_.size();
        text_.resize(at + name.size());
        for (size_t k = 0; k < name.size(); ++k)
            text_[at + k] = (char)lowerByte(name[k]);
        starts_.push_back((uint32_t)text_.size());
        return true;
    }

    // Empties the set and keeps its room: the next reading of a large store
    // on the thread then neither allocates nor touches fresh pages.
    void clear() {
        text_.clear();
        starts_.assign(1, 0);
        std::fill(slots_.begin(), slots_.end(), 0);
    }

    static uint32_t hashOf(View name) {
        uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ lowerByte(c)) * 16777619u;
        // Names that differ in their last characters only (Dmm01, Dmm02...)
        // must still spread over the table's low bits.
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        return h ^ (h >> 16);
    }

  private:
    size_t count() const { return starts_.size() - 1; }

    bool sameAs(size_t i, View name) const {
        const size_t begin = starts_[i];
        if (starts_[i + 1] - begin != name.size())
            return false;
        for (size_t k = 0; k < name.size(); ++k) {
            if ((unsigned char)text_[begin + k] != lowerByte(name[k]))
                return false;
        }
        return true;
    }

    void grow() {
        std::vector<uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), 0);
        const size_t mask = slots_.size() - 1;
        for (uint64_t entry : old) {
            if (entry == 0)
                continue;
            size_t slot = (uint32_t)(entry >> 32) & mask;
            while (slots_[slot] != 0)
                slot = (slot + 1) & mask;
            slots_[slot] = entry;
        }
    }

    std::string text_;
    std::vector<uint32_t> starts_{0}; // name i is text_[starts_[i], starts_[i + 1])
    std::vector<uint64_t> slots_;     // 0 free, else the name's hash and number + 1
};

// Reads the store line by line as the file comes, checking every line and
// keeping only the settings of the wanted name.
class StoreReader {
  public:
    StoreReader(const std::string &path, View wanted, Store &store, NameSet &names)
        : path_(path), want_(trimView(wanted)), store_(store), names_(names) {
        names_.clear();
    }

    // One line; mayHoldNul false when the caller knows it holds no NUL byte.
    ViStatus line(View raw, bool mayHoldNul, std::string &elaboration);
    // A comment line whose text was skipped as it came.
    void comment() { ++lineNo_; }
    // A line that failed before it ended (too long, a NUL byte).
    ViStatus lineFails(std::string &elaboration, const std::string &what) {
        ++lineNo_;
        return fail(elaboration, what);
    }
    ViStatus finish(std::string &elaboration);

  private:
    ViStatus setting(View line, std::string &elaboration);
    // A name is looked up only when the next one comes (or an error, or the
    // end): the table's place, fetched ahead, has arrived by then. Errors of
    // later lines wait for it, so that the first error in the file is named.
    ViStatus checkHeld(std::string &elaboration) {
        if (!holding_)
            return VI_SUCCESS;
        holding_ = false;
        if (names_.insert(held_, heldHash_))
            return VI_SUCCESS;
        return formatError(elaboration, path_, heldLine_,
                           "logical name \"" + held_ + "\" appears twice.");
    }
    ViStatus fail(std::string &elaboration, const std::string &what) {
        const ViStatus st = checkHeld(elaboration);
        return st < 0 ? st : formatError(elaboration, path_, lineNo_, what);
    }
    // The entry before a "[" line or the end of the file is whole: a name
    // without a resource is a fault of the name's line, found here, before
    // any fault of the lines after it.
    ViStatus endEntry(std::string &elaboration) {
        const ViStatus st = checkHeld(elaboration);
        if (st < 0 || !inEntry_ || hasResource_)
            return st;
        return formatError(elaboration, path_, entryLine_,
                           "logical name \"" + entryName_ + "\" has no resource.");
    }

    const std::string &path_;
    const View want_;
    Store &store_;
    NameSet &names_;
    uint64_t lineNo_ = 0;
    size_t entries_ = 0;    // the logical names so far
    bool inEntry_ = false;  // a "[name]" has been seen
    bool inWanted_ = false; // the settings read belong to the wanted name
    std::string entryName_; // of the present entry, its line and what it has had
    uint64_t entryLine_ = 0;
    bool seenResource_ = false, seenOptions_ = false, hasResource_ = false;
    size_t setupLines_ = 0;
    bool holding_ = false; // a name not yet looked up, its line and hash
    std::string held_;
    uint64_t heldLine_ = 0;
    uint32_t heldHash_ = 0;
};

const char kTooLong[] = "a line is longer than 4096 characters.";

ViStatus StoreReader::line(View raw, bool mayHoldNul, std::string &elaboration) {
    ++lineNo_;
    if (mayHoldNul && raw.find('\0') != View::npos)
        return fail(elaboration, "the line holds a NUL byte.");
    const View text = skipBlanks(raw);
    if (text.empty() || startsComment(text[0]))
        return VI_SUCCESS;
    if (text.size() > kMaxLine)
        return fail(elaboration, kTooLong);
    const View line = trimView(text);
    if (line[0] != '[')
        return setting(line, elaboration);
    const ViStatus ended = endEntry(elaboration);
    if (ended < 0)
        return ended;
    if (line.back() != ']')
        return fail(elaboration, "a logical name needs its \"]\".");
    const View name = trimView(line.substr(1, line.size() - 2));
    if (name.empty() || name.find_first_of(",=") != View::npos)
        return fail(elaboration, "a logical name is empty or holds \",\" or \"=\".");
    // A resource name handed to the engine has at most kMaxText characters:
    // a longer logical name could never be opened.
    if (name.size() > kMaxText)
        return fail(elaboration, "a logical name is longer than 255 characters.");
    if (++entries_ > kMaxNames)
        return fail(elaboration, "the store holds more than 100000 logical names.");
    held_ = name;
    heldLine_ = lineNo_;
    heldHash_ = NameSet::hashOf(name);
    names_.prefetch(heldHash_);
    holding_ = true;
    entryName_ = name;
    entryLine_ = lineNo_;
    inEntry_ = true;
    seenResource_ = seenOptions_ = hasResource_ = false;
    setupLines_ = 0;
    inWanted_ = equalView(name, want_);
    if (inWanted_) {
        store_.found = true;
        store_.entry.name = name;
    }
    return VI_SUCCESS;
}

ViStatus StoreReader::setting(View line, std::string &elaboration) {
    const size_t eq = line.find('=');
    if (eq == View::npos)
        return fail(elaboration, "a line needs \"key = value\".");
    if (!inEntry_)
        return fail(elaboration, "a setting stands before any \"[name]\".");
    const View word = trimView(line.substr(0, eq));
    const View value = trimView(line.substr(eq + 1));
    const KeyRow *key = nullptr;
    for (const auto &k : kKeys) {
        if (equalView(word, k.word))
            key = &k;
    }
    if (key == nullptr)
        return fail(elaboration, "key \"" + std::string(word) + "\" is not known.");
    StoreEntry &e = store_.entry;
    switch (key->key) {
    case Key::Resource:
        if (seenResource_)
            return fail(elaboration, "a second resource.");
        if (value.size() > kMaxText)
            return fail(elaboration, "the resource is longer than 255 characters.");
        seenResource_ = true;
        hasResource_ = !value.empty(); // an empty one is missing
        if (inWanted_) {
            e.resource = value;
            e.hasResource = true;
        }
        break;
    case Key::Options:
        if (seenOptions_)
            return fail(elaboration, "a second options line.");
        if (value.size() > kMaxText)
            return fail(elaboration, "the options are longer than 255 characters.");
        seenOptions_ = true;
        if (inWanted_) {
            e.options = value;
            e.hasOptions = true;
            e.optionsLine = lineNo_;
        }
        break;
    case Key::Setup: {
        const size_t eq2 = value.find('=');
        if (eq2 == View::npos || trimView(value.substr(0, eq2)).empty())
            return fail(elaboration, "a setup line needs \"ATTRIBUTE = VALUE\".");
        if (++setupLines_ > kMaxSetupLines)
            return fail(elaboration, "a logical name has more than 1000 setup lines.");
        if (inWanted_) {
            SetupLine s;
            s.attribute = trimView(value.substr(0, eq2));
            s.value = trimView(value.substr(eq2 + 1));
            s.line = lineNo_;
            e.setup.push_back(std::move(s));
        }
        break;
    }
    }
    return VI_SUCCESS;
}

ViStatus StoreReader::finish(std::string &elaboration) {
    return endEntry(elaboration);
}

// The start of a line that the next read of the file goes on with. Leading
// blanks are dropped and a comment's text is never kept, so that it holds
// at most kMaxLine bytes whatever the file.
class Pending {
  public:
    bool empty() const { return part_ == Part::Blank; }

    // Adds the next piece of the line; fails when the line holds a NUL byte
    // or grows past the bound.
    ViStatus add(View piece, bool mayHoldNul, StoreReader &reader, std::string &elaboration) {
        if (mayHoldNul && piece.find('\0') != View::npos)
            return reader.lineFails(elaboration, "the line holds a NUL byte.");
        if (part_ == Part::Blank) {
            piece = skipBlanks(piece);
            if (piece.empty())
                return VI_SUCCESS;
            part_ = startsComment(piece[0]) ? Part::Comment : Part::Text;
        }
        if (part_ == Part::Comment)
            return VI_SUCCESS;
        if (text_.size() + piece.size() > kMaxLine)
            return reader.lineFails(elaboration, kTooLong);
        text_.append(piece);
        return VI_SUCCESS;
    }

    // Ends the line: the reader takes it, and the next one starts afresh.
    ViStatus end(StoreReader &reader, std::string &elaboration) {
        ViStatus st = VI_SUCCESS;
        if (part_ == Part::Comment)
            reader.comment();
        else
            st = reader.line(text_, false, elaboration); // add() looked for NUL bytes
        part_ = Part::Blank;
        text_.clear();
        return st;
    }

  private:
    enum class Part { Blank, Comment, Text };
    Part part_ = Part::Blank; // what the line has shown so far
    std::string text_;        // from its first non-blank character
};

inline const char *nextOf(const char *p, const char *end, char c) {
    const void *at = std::memchr(p, c, (size_t)(end - p));
    return at != nullptr ? (const char *)at : end;
}

// Feeds the file's lines to the reader as the reads come. A line ends at an
// LF, a CR or a CR LF. Each read is searched once for NUL bytes and once
// each for its LFs and CRs (memchr); the reader then looks at each line's
// text. A UTF-8 byte-order mark that starts the file is no part of its text.
ViStatus readLines(std::FILE *file, StoreReader &reader, std::string &elaboration,
                   bool &readFailed) {
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    char chunk[65536];
    Pending pending;
    bool first = true;
    bool endedOnCr = false; // an LF that starts the next read belongs to that CR
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        const char *p = chunk;
        const char *const end = chunk + got;
        // fread fills the chunk but at the file's end: the first read holds the
        // whole mark when the file has one.
        if (first && got >= 3 && std::memcmp(p, kByteOrderMark, 3) == 0)
            p += 3;
        first = false;
        if (endedOnCr && *p == '\n')
            ++p;
        endedOnCr = false;
        const bool nul = std::memchr(chunk, '\0', got) != nullptr; // its lines look then
        const char *lf = nextOf(p, end, '\n');
        const char *cr = nextOf(p, end, '\r');
        for (;;) {
            if (lf < p)
                lf = nextOf(p, end, '\n');
            if (cr < p)
                cr = nextOf(p, end, '\r');
            const char *const eol = std::min(lf, cr);
            if (eol == end)
                break;
            const View piece(p, (size_t)(eol - p));
            ViStatus st;
            if (pending.empty()) {
                st = reader.line(piece, nul, elaboration);
            } else {
                st = pending.add(piece, nul, reader, elaboration);
                if (st >= 0)
                    st = pending.end(reader, elaboration);
            }
            if (st < 0)
                return st;
            p = eol + 1;
            if (*eol == '\r') {
                if (p == end)
                    endedOnCr = true;
                else if (*p == '\n')
                    ++p;
            }
        }
        const ViStatus st = pending.add(View(p, (size_t)(end - p)), nul, reader, elaboration);
        if (st < 0)
            return st;
    }
    readFailed = std::ferror(file) != 0;
    if (readFailed)
        return VI_SUCCESS;
    if (!pending.empty()) { // the last line has no end of line
        const ViStatus st = pending.end(reader, elaboration);
        if (st < 0)
            return st;
    }
    return reader.finish(elaboration);
}

// Opens the store for reading; a path that is no regular file (a FIFO, a
// device, a folder) fails before it is opened, and a FIFO put in its place
// meanwhile is opened without waiting for a writer and then refused.
ViStatus openStore(const std::string &path, std::FILE *&file, std::string &elaboration) {
    file = nullptr;
    static const char kNotRegular[] = "the path is no regular file (a FIFO, device or folder).";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return VI_SUCCESS; // no store: no logical names
        return cannotOpen(elaboration, path, errno);
    }
    if (!S_ISREG(info.st_mode))
        return fileError(elaboration, path, IVI_ERROR_CANNOT_OPEN_FILE, kNotRegular);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return VI_SUCCESS;
        return cannotOpen(elaboration, path, errno);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fileError(elaboration, path, IVI_ERROR_CANNOT_OPEN_FILE, kNotRegular);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = ::fdopen(fd, "r");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        return cannotOpen(elaboration, path, error);
    }
    return VI_SUCCESS;
}

} // namespace

ViStatus readStore(const std::string &name, Store &store, std::string &elaboration) {
    store = Store{};
    const std::string path = storePath();
    store.path = path;
    if (path.empty())
        return VI_SUCCESS;
    std::FILE *file = nullptr;
    ViStatus st = openStore(path, file, elaboration);
    if (st < 0 || file == nullptr)
        return st;
    static thread_local NameSet names;
    StoreReader reader(path, name, store, names);
    bool readFailed = false;
    st = readLines(file, reader, elaboration, readFailed);
    std::fclose(file);
    if (readFailed)
        st = fileError(elaboration, path, IVI_ERROR_READING_FILE, "the file cannot be read.");
    if (st < 0) {
        store = Store{};
        store.path = path;
    }
    return st;
}

namespace {

// What the calling thread's last resolution of a logical name handed over
// beside its option string.
struct Handed {
    bool set = false;
    std::string options; // the option string it was handed out with
    Store store;         // the store's path and the entry of the name
};
thread_local Handed tHanded;

} // namespace

bool takeResolved(const char *optionString, Store &store) {
    Handed h = std::move(tHanded);
    tHanded = Handed{};
    if (!h.set || h.options != (optionString ? optionString : ""))
        return false;
    store = std::move(h.store);
    return true;
}

namespace {

void putText(ViChar *out, const std::string &text) {
    if (out != nullptr) {
        std::memcpy(out, text.c_str(), text.size() + 1);
    }
}

ViStatus failResolution(ViStatus status, const std::string &elaboration, ViChar *rsrc,
                        ViChar *options, ViBoolean *isLogical) {
    putText(rsrc, "");
    putText(options, "");
    if (isLogical != nullptr)
        *isLogical = VI_FALSE;
    recordOn(VI_NULL, status, elaboration.c_str());
    return status;
}

// Parses a setup value for the attribute's type; integers are decimal.
bool parseInt32(const std::string &text, ViInt32 &out) {
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const long long v = CLocale_strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = (ViInt32)v;
    return true;
}

// The attribute that a setup line names: by its decimal id, by the name it
// was created with, or, for the engine's own attributes, by the name that a
// driver's header gives them (PREFIX_ATTR_CACHE for IVI_ATTR_CACHE).
const Attribute *setupAttribute(const Session &s, const std::string &name) {
    ViInt32 id = 0;
    if (parseInt32(name, id)) {
        const auto it = s.attrs.find((ViAttr)id);
        return it != s.attrs.end() ? &it->second : nullptr;
    }
    const auto named = [&s](const std::string &wanted) -> const Attribute * {
        for (const auto &[key, candidate] : s.attrs) {
            if (candidate.name == wanted)
                return &candidate;
        }
        return nullptr;
    };
    if (const Attribute *a = named(name))
        return a;
    std::string prefix = s.attrs.at(IVI_ATTR_SPECIFIC_DRIVER_PREFIX).str;
    for (char &c : prefix)
        c = (char)CLocale_toupper((unsigned char)c);
    prefix += "_ATTR_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const Attribute *a = named("IVI_ATTR_" + name.substr(prefix.size()));
    return a != nullptr && a->id < IVI_SPECIFIC_PUBLIC_ATTR_BASE ? a : nullptr;
}

// Reals as the C locale writes them. Out of range are only the texts that
// overflow to an infinity or underflow to zero; a subnormal result, for which
// strtod reports ERANGE too, is a double like any other.
bool parseReal(const std::string &text, ViReal64 &out) {
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const double v = CLocale_strtod(text.c_str(), &end);
    if (*end != '\0' || (errno == ERANGE && (v == 0.0 || std::isinf(v))))
        return false;
    out = v;
    return true;
}

} // namespace

} // namespace ivi

using namespace ivi;

extern "C" {

ViStatus Ivi_GetInfoFromResourceName(ViConstString resourceName, ViConstString optionString,
                                     ViChar newResourceName[], ViChar newOptionString[],
                                     ViBoolean *isLogicalName) {
    tHanded = Handed{};
    if (resourceName == nullptr || newResourceName == nullptr || newOptionString == nullptr ||
        isLogicalName == nullptr)
        return failResolution(IVI_ERROR_INVALID_PARAMETER,
                              "Null address for the resource name or a result.", newResourceName,
                              newOptionString, isLogicalName);
    const std::string name = resourceName;
    const std::string given = optionString ? optionString : "";
    if (name.size() > kMaxText)
        return failResolution(IVI_ERROR_INVALID_PARAMETER,
                              "The resource name is longer than 255 characters.", newResourceName,
                              newOptionString, isLogicalName);
    if (given.size() > kMaxText)
        return failResolution(IVI_ERROR_INVALID_PARAMETER,
                              "The option string is longer than 255 characters.", newResourceName,
                              newOptionString, isLogicalName);
    // A session's logical name is the one its resource name resolves to: an
    // option string may not name another.
    static const char kOwnItem[] =
        "Option \"LogicalName\" is the engine's own: it comes from the resource name.";
    if (findItem(given, "LogicalName") != std::string::npos)
        return failResolution(IVI_ERROR_BAD_OPTION_NAME, kOwnItem, newResourceName, newOptionString,
                              isLogicalName);
    Store store;
    std::string elaboration;
    ViStatus st = readStore(name, store, elaboration);
    if (st < 0)
        return failResolution(st, elaboration, newResourceName, newOptionString, isLogicalName);

    const StoreEntry *entry = store.found ? &store.entry : nullptr;
    if (entry == nullptr) {
        putText(newResourceName, name);
        putText(newOptionString, given);
        *isLogicalName = VI_FALSE;
        return VI_SUCCESS;
    }
    // The store's options are checked here, where their line is known; their
    // LogicalName item is found as the caller's is.
    std::string why;
    if (findItem(entry->options, "LogicalName") != std::string::npos) {
        st = IVI_ERROR_BAD_OPTION_NAME;
        why = kOwnItem;
    } else {
        Options parsed;
        st = parseOptions(entry->options.c_str(), parsed, why);
    }
    if (st < 0)
        return failResolution(
            st,
            storeLineText(store.path, entry->optionsLine,
                          "options of logical name \"" + entry->name + "\": " + why),
            newResourceName, newOptionString, isLogicalName);
    // The store's options, then the caller's, so that the caller's win; the
    // logical name after them, and DriverSetup, which takes the rest of the
    // string, last (the caller's over the store's).
    std::string storedHead, storedSetup, givenHead, givenSetup;
    splitDriverSetup(entry->options, storedHead, storedSetup);
    splitDriverSetup(given, givenHead, givenSetup);
    const std::string &setup = givenSetup.empty() ? storedSetup : givenSetup;
    const auto join = [](const std::vector<std::string> &parts) {
        std::string joined;
        for (const std::string &part : parts) {
            if (trim(part).empty())
                continue;
            if (!joined.empty())
                joined += ",";
            joined += part;
        }
        return joined;
    };
    const std::string merged = join({storedHead, givenHead, setup});
    // Only the store's options can make the two too long (the caller's alone
    // fit): the message names their line.
    if (merged.size() > kMaxText)
        return failResolution(IVI_ERROR_INVALID_PARAMETER,
                              storeLineText(store.path, entry->optionsLine,
                                            "the options of logical name \"" + entry->name +
                                                "\" and the option string given with it are "
                                                "together longer than 255 characters."),
                              newResourceName, newOptionString, isLogicalName);
    // The engine's own item does not count against the 255 characters of
    // the options: it is left out when it does not fit, and the session made
    // next from this option string on this thread takes the name from what
    // is handed over beside it.
    std::string options = join({storedHead, givenHead, "LogicalName=" + entry->name, setup});
    if (options.size() > kMaxText)
        options = merged;
    putText(newResourceName, entry->resource);
    putText(newOptionString, options);
    *isLogicalName = VI_TRUE;
    tHanded.set = true;
    tHanded.options = options;
    tHanded.store = std::move(store);
    return VI_SUCCESS;
}

ViStatus Ivi_ApplyDefaultSetup(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Session &s = f.s();
    const std::vector<SetupLine> setup = s.setup; // a callback may not change what runs
    for (const auto &line : setup) {
        // A failure is recorded on the session (an open that fails hands the
        // record on to the thread's before it gives the session up). The
        // line and the reason come first, the file last. What the line's own
        // write recorded (a status check's failure, a refused value) goes
        // into that message; an error recorded before the line stays first.
        const bool recordFree = s.error.primary >= 0;
        const auto fail = [&](ViStatus status, const std::string &what) {
            if (!recordFree)
                return status;
            const ErrorRecord own = s.error;
            std::string text = "Default setup, line " + std::to_string(line.line) + ": " + what;
            if (own.primary < 0 && !own.elaboration.empty())
                text += ": " + own.elaboration;
            text += " (logical name \"" + s.logicalName + "\"). File: " + s.storeFile;
            recordError(s.error, true, status, own.primary < 0 ? own.secondary : VI_SUCCESS,
                        text.c_str());
            return status;
        };
        const Attribute *a = setupAttribute(s, line.attribute);
        if (a == nullptr)
            return fail(IVI_ERROR_INVALID_ATTRIBUTE,
                        "attribute \"" + line.attribute + "\" is not known");
        // The setup is the user's: it writes what a user may write, and as a
        // user's write does (checks, coercion, write callbacks, status check).
        constexpr ViInt32 kUserWrite = IVI_VAL_DIRECT_USER_CALL;
        ViStatus st = writable(*a, kUserWrite);
        if (st < 0)
            return fail(st, "attribute \"" + line.attribute + "\" may not be written");
        const ViAttr attrId = a->id;
        bool parsed = false;
        switch (a->type) {
        case Type::Int32: {
            ViInt32 v = 0;
            parsed = parseInt32(line.value, v);
            if (parsed)
                st = Ivi_SetAttributeViInt32(vi, VI_NULL, attrId, kUserWrite, v);
            break;
        }
        case Type::Real64: {
            ViReal64 v = 0.0;
            parsed = parseReal(line.value, v);
            if (parsed)
                st = Ivi_SetAttributeViReal64(vi, VI_NULL, attrId, kUserWrite, v);
            break;
        }
        case Type::Boolean: {
            bool v = false;
            parsed = parseBool(line.value, v);
            if (parsed)
                st = Ivi_SetAttributeViBoolean(vi, VI_NULL, attrId, kUserWrite,
                                               v ? VI_TRUE : VI_FALSE);
            break;
        }
        case Type::String:
            parsed = true;
            st = Ivi_SetAttributeViString(vi, VI_NULL, attrId, kUserWrite, line.value.c_str());
            break;
        case Type::Session:
        case Type::Addr:
            break; // handles and addresses have no text form
        }
        if (!parsed)
            return fail(IVI_ERROR_INVALID_VALUE, "value \"" + line.value +
                                                     "\" does not suit attribute \"" +
                                                     line.attribute + "\"");
        if (st < 0)
            return fail(st, "attribute \"" + line.attribute + "\" refused \"" + line.value + "\"");
    }
    return VI_SUCCESS;
}

} // extern "C"
