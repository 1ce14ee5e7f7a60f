/*
 * Loads the SANE library on first need, collects its entry points in a table and tracks whether a
 * session is open. Init goes through Resolve only while the library is not loaded, so after Exit
 * it just opens a new session. Unload ends the session before it drops the library, and the
 * destructor takes the same path.
 */
#include "sane_library.h"

namespace varnell {

namespace {

// The cast takes its type from the table field, so nothing checks that the symbol really has that
// signature.
template <class Fn> bool resolveInto(QLibrary& library, const char* symbol, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.resolve(symbol));
    return fn != nullptr;
}

} // namespace

TSaneLibrary::TSaneLibrary(TSaneLibraryName name) : name_(std::move(name)) {}

TSaneLibrary::~TSaneLibrary() {
    Unload();
}

bool TSaneLibrary::Resolve() {
    library_.setFileNameAndVersion(name_.Name, name_.Version);
    if (!library_.load())
        return false;
    // Filled locally and copied only when complete, so a missing symbol never leaves api_ half
    // set.
    TSaneApi api;
    const bool all =
        resolveInto(library_, "sane_init", api.init) &&
        resolveInto(library_, "sane_exit", api.exit) &&
        resolveInto(library_, "sane_get_devices", api.get_devices) &&
        resolveInto(library_, "sane_open", api.open) &&
        resolveInto(library_, "sane_close", api.close) &&
        resolveInto(library_, "sane_get_option_descriptor", api.get_option_descriptor) &&
        resolveInto(library_, "sane_control_option", api.control_option) &&
        resolveInto(library_, "sane_get_parameters", api.get_parameters) &&
        resolveInto(library_, "sane_start", api.start) &&
        resolveInto(library_, "sane_read", api.read) &&
        resolveInto(library_, "sane_cancel", api.cancel) &&
        resolveInto(library_, "sane_strstatus", api.strstatus);
    if (!all) {
        library_.unload();
        return false;
    }
    api_ = api;
    return true;
}

bool TSaneLibrary::Init() {
    if (initialised_)
        return true;
    // Stays set until Unload clears it.
    if (failed_)
        return false;
    if (!library_.isLoaded() && !Resolve()) {
        failed_ = true;
        return false;
    }
    SANE_Int version = 0;
    // Does not set failed_: the library stays loaded and the next call tries sane_init again.
    if (api_.init(&version, nullptr) != SANE_STATUS_GOOD)
        return false;
    initialised_ = true;
    return true;
}

void TSaneLibrary::Exit() {
    if (!initialised_)
        return;
    api_.exit();
    initialised_ = false;
}

void TSaneLibrary::Unload() {
    // Must come before unloading, because sane_exit is code inside the library.
    Exit();
    if (library_.isLoaded())
        library_.unload();
    // The old pointers would lead into unloaded code.
    api_ = {};
    failed_ = false;
}

QString TSaneLibrary::StatusText(SANE_Status status) const {
    if (initialised_ && api_.strstatus) {
        if (const char* text = api_.strstatus(status))
            return QString::fromLocal8Bit(text);
    }
    // Without a text, SANE_STATUS_NO_MEM gives "10".
    return QString::number(int(status));
}

} // namespace varnell
