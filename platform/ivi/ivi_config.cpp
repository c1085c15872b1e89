// Configuration of IVI engine sessions: the option string, the configuration
// store of logical names, resource-name resolution and the default setup.
#include "ivi_internal.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace ivi {

namespace {

constexpr size_t kMaxText = 255; // the 256-byte outputs of the resolution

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
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    }
    return true;
}

std::string trim(const std::string &text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && std::isspace((unsigned char)text[b]))
        ++b;
    while (e > b && std::isspace((unsigned char)text[e - 1]))
        --e;
    return text.substr(b, e - b);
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

// Splits an option string at its DriverSetup item: head is what comes
// before it (without the joining comma), setup the item to the end.
static void splitDriverSetup(const std::string &s, std::string &head, std::string &setup) {
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t comma = s.find(',', pos);
        const size_t itemEnd = comma == std::string::npos ? s.size() : comma;
        const size_t eq = s.find('=', pos);
        if (eq != std::string::npos && eq < itemEnd &&
            equalText(trim(s.substr(pos, eq - pos)), "DriverSetup")) {
            head = s.substr(0, pos);
            while (!head.empty() &&
                   (head.back() == ',' || std::isspace((unsigned char)head.back())))
                head.pop_back();
            setup = trim(s.substr(pos));
            return;
        }
        pos = itemEnd + 1;
    }
    head = s;
    setup.clear();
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
    const char *word;
    Key key;
};
const KeyRow kKeys[] = {
    {"resource", Key::Resource}, {"options", Key::Options}, {"setup", Key::Setup}};

ViStatus formatError(std::string &elaboration, const std::string &path, int line,
                     const std::string &what) {
    elaboration = "Configuration store " + path + ", line " + std::to_string(line) + ": " + what;
    return IVI_ERROR_INVALID_FILE_FORMAT;
}

std::string lowerText(const std::string &text) {
    std::string out = text;
    for (char &c : out)
        c = (char)std::tolower((unsigned char)c);
    return out;
}

} // namespace

const StoreEntry *Store::find(const std::string &name) const {
    const auto it = byName.find(lowerText(name));
    return it == byName.end() ? nullptr : &entries[it->second];
}

ViStatus readStore(Store &store, std::string &elaboration) {
    store = Store{};
    const std::string path = storePath();
    store.path = path;
    if (path.empty())
        return VI_SUCCESS;
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        if (errno == ENOENT || errno == ENOTDIR)
            return VI_SUCCESS; // no store: no logical names
        elaboration = "Configuration store " + path + " cannot be opened.";
        return IVI_ERROR_CANNOT_OPEN_FILE;
    }
    std::string content;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        elaboration = "Configuration store " + path + " cannot be read.";
        return IVI_ERROR_READING_FILE;
    }
    // One pass over the lines; names go into the index as they come, so that
    // a name given twice is found at once.
    std::vector<StoreEntry> &entries = store.entries;
    size_t at = 0;
    int lineNo = 0;
    while (at < content.size()) {
        size_t lineEnd = content.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = content.size();
        const std::string raw = content.substr(at, lineEnd - at);
        at = lineEnd + 1;
        ++lineNo;
        if (raw.find('\0') != std::string::npos)
            return formatError(elaboration, path, lineNo, "the line holds a NUL byte.");
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']')
                return formatError(elaboration, path, lineNo, "a logical name needs its \"]\".");
            const std::string name = trim(line.substr(1, line.size() - 2));
            if (name.empty() || name.find_first_of(",=") != std::string::npos)
                return formatError(elaboration, path, lineNo,
                                   "a logical name is empty or holds \",\" or \"=\".");
            // A resource name handed to the engine has at most kMaxText
            // characters: a longer logical name could never be opened.
            if (name.size() > kMaxText)
                return formatError(elaboration, path, lineNo,
                                   "a logical name is longer than 255 characters.");
            if (!store.byName.emplace(lowerText(name), entries.size()).second)
                return formatError(elaboration, path, lineNo,
                                   "logical name \"" + name + "\" appears twice.");
            StoreEntry e;
            e.name = name;
            entries.push_back(std::move(e));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return formatError(elaboration, path, lineNo, "a line needs \"key = value\".");
        if (entries.empty())
            return formatError(elaboration, path, lineNo,
                               "a setting stands before any \"[name]\".");
        const std::string word = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        const KeyRow *key = nullptr;
        for (const auto &k : kKeys) {
            if (equalText(word, k.word))
                key = &k;
        }
        if (key == nullptr)
            return formatError(elaboration, path, lineNo, "key \"" + word + "\" is not known.");
        StoreEntry &e = entries.back();
        switch (key->key) {
        case Key::Resource:
            if (e.hasResource)
                return formatError(elaboration, path, lineNo, "a second resource.");
            if (value.size() > kMaxText)
                return formatError(elaboration, path, lineNo,
                                   "the resource is longer than 255 characters.");
            e.resource = value;
            e.hasResource = true;
            break;
        case Key::Options:
            if (e.hasOptions)
                return formatError(elaboration, path, lineNo, "a second options line.");
            if (value.size() > kMaxText)
                return formatError(elaboration, path, lineNo,
                                   "the options are longer than 255 characters.");
            e.options = value;
            e.hasOptions = true;
            break;
        case Key::Setup: {
            const size_t eq2 = value.find('=');
            if (eq2 == std::string::npos || trim(value.substr(0, eq2)).empty())
                return formatError(elaboration, path, lineNo,
                                   "a setup line needs \"ATTRIBUTE = VALUE\".");
            SetupLine s;
            s.attribute = trim(value.substr(0, eq2));
            s.value = trim(value.substr(eq2 + 1));
            s.line = lineNo;
            e.setup.push_back(std::move(s));
            break;
        }
        }
    }
    for (const auto &e : entries) {
        if (!e.hasResource || e.resource.empty()) {
            elaboration = "Configuration store " + path + ": logical name \"" + e.name +
                          "\" has no resource.";
            return IVI_ERROR_INVALID_FILE_FORMAT;
        }
    }
    return VI_SUCCESS;
}

namespace {

// What the calling thread's last resolution of a logical name handed over
// beside its option string.
struct HandedName {
    bool set = false;
    std::string options; // the option string it was handed out with
    std::string name;
};
thread_local HandedName tHanded;

} // namespace

std::string takeHandedName(const char *optionString) {
    HandedName h = std::move(tHanded);
    tHanded = HandedName{};
    if (!h.set || h.options != (optionString ? optionString : ""))
        return std::string();
    return h.name;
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

// Parses a setup value for the attribute's type.
bool parseInt32(const std::string &text, ViInt32 &out) {
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = (ViInt32)v;
    return true;
}

bool parseReal(const std::string &text, ViReal64 &out) {
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || *end != '\0')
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
    tHanded = HandedName{};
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
    Store store;
    std::string elaboration;
    ViStatus st = readStore(store, elaboration);
    if (st < 0)
        return failResolution(st, elaboration, newResourceName, newOptionString, isLogicalName);

    const StoreEntry *entry = store.find(trim(name));
    if (entry == nullptr) {
        putText(newResourceName, name);
        putText(newOptionString, given);
        *isLogicalName = VI_FALSE;
        return VI_SUCCESS;
    }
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
    if (merged.size() > kMaxText)
        return failResolution(IVI_ERROR_INVALID_PARAMETER,
                              "The options of logical name \"" + entry->name + "\" in " +
                                  store.path +
                                  " and the option string given with it are together longer "
                                  "than 255 characters.",
                              newResourceName, newOptionString, isLogicalName);
    // The engine's own item does not count against the 255 characters of
    // the options: when it does not fit, the name goes to the next session
    // made from this option string on this thread instead.
    std::string options = join({storedHead, givenHead, "LogicalName=" + entry->name, setup});
    if (options.size() > kMaxText) {
        options = merged;
        tHanded.set = true;
        tHanded.options = options;
        tHanded.name = entry->name;
    }
    putText(newResourceName, entry->resource);
    putText(newOptionString, options);
    *isLogicalName = VI_TRUE;
    return VI_SUCCESS;
}

ViStatus Ivi_ApplyDefaultSetup(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Session &s = f.s();
    const std::vector<SetupLine> setup = s.setup; // a callback may not change what runs
    for (const auto &line : setup) {
        // A failure is recorded on the session and on the calling thread's
        // record: the open that applies the setup disposes of the session
        // when it fails, and the message must outlive it.
        const auto fail = [&](ViStatus status, const std::string &what) {
            const std::string text = "Default setup, line " + std::to_string(line.line) + " of " +
                                     s.storeFile + ": " + what + " (logical name \"" +
                                     s.logicalName + "\").";
            recordError(s.error, false, status, VI_SUCCESS, text.c_str());
            recordError(threadError(), false, status, VI_SUCCESS, text.c_str());
            return status;
        };
        const Attribute *a = nullptr;
        ViInt32 id = 0;
        if (parseInt32(line.attribute, id)) {
            auto it = s.attrs.find((ViAttr)id);
            if (it != s.attrs.end())
                a = &it->second;
        } else {
            for (const auto &[key, candidate] : s.attrs) {
                if (candidate.name == line.attribute) {
                    a = &candidate;
                    break;
                }
            }
        }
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
