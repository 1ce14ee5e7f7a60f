/*
 * Reads and sets a SANE device's scan mode, source and resolution through the library's entry
 * points. Options are found by name, and each read or set looks its option up afresh, because
 * setting one can change the index, state or limits of others. Reading turns the device's
 * constraints into lists or a range in whole dpi; applying sends back only the current values. An
 * option that is absent, inactive or of an unexpected type is passed over and is not an error.
 */
#include "sane_options.h"

#include <sane/saneopts.h>

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace varnell {

namespace {

// A null Desc means not found. The descriptor belongs to the SANE backend and must not be freed
// here.
struct TFoundOption {
    SANE_Int Index = -1;
    const SANE_Option_Descriptor* Desc = nullptr;
};

TFoundOption findOption(const TSaneApi& api, SANE_Handle handle, const char* name) {
    // Option 0 holds the number of options.
    SANE_Int count = 0;
    if (api.control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return {};
    // The count includes option 0 itself, so the last index is count - 1.
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* desc = api.get_option_descriptor(handle, i);
        // The name can be null, so it is tested before the comparison.
        if (desc && desc->name && std::strcmp(desc->name, name) == 0)
            return {i, desc};
    }
    return {};
}

bool usable(const TFoundOption& opt) {
    return opt.Desc && SANE_OPTION_IS_ACTIVE(opt.Desc->cap) &&
           SANE_OPTION_IS_SETTABLE(opt.Desc->cap);
}

// Unlike usable, this does not ask for a settable option, so a resolution the device has fixed can
// still be read.
bool readable(const TFoundOption& opt) {
    return opt.Desc && SANE_OPTION_IS_ACTIVE(opt.Desc->cap) && opt.Desc->size > 0;
}

TScanChoice readChoice(const TSaneApi& api, SANE_Handle handle, const char* name) {
    TScanChoice choice;
    const TFoundOption opt = findOption(api, handle, name);
    if (!usable(opt) || opt.Desc->type != SANE_TYPE_STRING || opt.Desc->size <= 0)
        return choice;
    // The extra zero byte ends the text even if the device fills the whole size.
    QByteArray value(opt.Desc->size + 1, '\0');
    if (api.control_option(handle, opt.Index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return choice;
    choice.Current = QString::fromLocal8Bit(value.constData());
    if (opt.Desc->constraint_type == SANE_CONSTRAINT_STRING_LIST &&
        opt.Desc->constraint.string_list) {
        // The list ends with a null pointer.
        for (const SANE_String_Const* s = opt.Desc->constraint.string_list; *s; ++s)
            choice.Values << QString::fromLocal8Bit(*s);
    }
    // Without a list the current text is the only choice, so an available choice has at least one
    // value.
    if (choice.Values.isEmpty())
        choice.Values << choice.Current;
    choice.Available = true;
    return choice;
}

// SANE's fixed-point words have 16 fraction bits: 300 dpi is 300 * 65536 = 19660800. Fractions are
// rounded to the nearest whole dpi.
int wordToDpi(SANE_Value_Type type, SANE_Word w) {
    return type == SANE_TYPE_FIXED ? int(std::nearbyint(SANE_UNFIX(w))) : int(w);
}

SANE_Word dpiToWord(SANE_Value_Type type, int dpi) {
    return type == SANE_TYPE_FIXED ? SANE_FIX(double(dpi)) : SANE_Word(dpi);
}

// At least one full word is required, so that the first element exists for the callers.
bool isNumber(const SANE_Option_Descriptor* desc) {
    return (desc->type == SANE_TYPE_INT || desc->type == SANE_TYPE_FIXED) &&
           desc->size >= SANE_Int(sizeof(SANE_Word));
}

// Gives true when there is nothing to set; false means that the text is too long or the device
// refused it.
bool setString(const TSaneApi& api, SANE_Handle handle, const char* name, const QString& text) {
    const TFoundOption opt = findOption(api, handle, name);
    if (!usable(opt) || opt.Desc->type != SANE_TYPE_STRING || text.isEmpty())
        return true;
    QByteArray value = text.toLocal8Bit();
    // Leaves room for the ending zero: a size of 8 takes at most 7 bytes of text.
    if (value.size() >= opt.Desc->size)
        return false;
    // The buffer is brought to the option's full declared size, with zeros after the text.
    value.resize(opt.Desc->size, '\0');
    return api.control_option(handle, opt.Index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
           SANE_STATUS_GOOD;
}

} // namespace

TScanSettings ReadScanSettings(const TSaneApi& api, SANE_Handle handle) {
    TScanSettings settings;
    settings.Mode = readChoice(api, handle, SANE_NAME_SCAN_MODE);
    settings.Source = readChoice(api, handle, SANE_NAME_SCAN_SOURCE);

    const TFoundOption opt = findOption(api, handle, SANE_NAME_SCAN_RESOLUTION);
    if (!usable(opt) || !isNumber(opt.Desc))
        return settings;
    // A resolution option may be an array (one value per axis); the first value stands for all.
    std::vector<SANE_Word> value(size_t(opt.Desc->size) / sizeof(SANE_Word) + 1, 0);
    if (api.control_option(handle, opt.Index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return settings;
    TScanResolution& r = settings.Resolution;
    const SANE_Value_Type type = opt.Desc->type;
    r.Current = wordToDpi(type, value[0]);
    if (opt.Desc->constraint_type == SANE_CONSTRAINT_WORD_LIST && opt.Desc->constraint.word_list) {
        const SANE_Word* list = opt.Desc->constraint.word_list;
        // The first word is the count, so {3, 75, 150, 300} gives three values starting at index
        // 1.
        for (SANE_Word i = 1; i <= list[0]; ++i)
            r.Values.push_back(wordToDpi(type, list[i]));
    } else if (opt.Desc->constraint_type == SANE_CONSTRAINT_RANGE && opt.Desc->constraint.range) {
        const SANE_Range* range = opt.Desc->constraint.range;
        r.Min = wordToDpi(type, range->min);
        r.Max = wordToDpi(type, range->max);
        // A quant of 0 means that the range has no fixed step; it becomes 1, as does a fraction
        // that rounds to 0.
        r.Step = std::max(1, wordToDpi(type, range->quant));
    } else {
        r.Values.push_back(r.Current);
    }
    r.Available = true;
    return settings;
}

bool ApplyScanSettings(const TSaneApi& api, SANE_Handle handle, const TScanSettings& settings) {
    if (settings.Mode.Available &&
        !setString(api, handle, SANE_NAME_SCAN_MODE, settings.Mode.Current))
        return false;
    if (settings.Source.Available &&
        !setString(api, handle, SANE_NAME_SCAN_SOURCE, settings.Source.Current))
        return false;
    // A resolution of 0 or less leaves the device's own value in place.
    if (!settings.Resolution.Available || settings.Resolution.Current <= 0)
        return true;
    // Looked up after mode and source are set, since the option may have become inactive; that
    // still counts as success.
    const TFoundOption opt = findOption(api, handle, SANE_NAME_SCAN_RESOLUTION);
    if (!usable(opt) || !isNumber(opt.Desc))
        return true;
    // Each element gets the same value, so an 8-byte option with two axes is set to 300 on both.
    std::vector<SANE_Word> value(size_t(opt.Desc->size) / sizeof(SANE_Word),
                                 dpiToWord(opt.Desc->type, settings.Resolution.Current));
    return api.control_option(handle, opt.Index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
           SANE_STATUS_GOOD;
}

// Keeps the fraction of a fixed-point value, where the settings hold whole numbers: 99.75 stays
// 99.75 here but reads as 100 there.
double ScanResolution(const TSaneApi& api, SANE_Handle handle) {
    const TFoundOption opt = findOption(api, handle, SANE_NAME_SCAN_RESOLUTION);
    if (!readable(opt) || !isNumber(opt.Desc))
        return 0;
    // The extra word covers a size that is not a multiple of the word: 10 bytes give 2 + 1 words,
    // or 12 bytes.
    std::vector<SANE_Word> value(size_t(opt.Desc->size) / sizeof(SANE_Word) + 1, 0);
    if (api.control_option(handle, opt.Index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return 0;
    return opt.Desc->type == SANE_TYPE_FIXED ? SANE_UNFIX(value[0]) : double(value[0]);
}

bool IsFeederSource(const QString& source) {
    // Matches parts of the name in any case: "ADF Front" counts as a feeder, "Flatbed" does not.
    const QString s = source.toLower();
    return s.contains(QLatin1String("feeder")) || s.contains(QLatin1String("adf")) ||
           s.contains(QLatin1String("duplex"));
}

} // namespace varnell
