#pragma once
// The SANE scanner library, loaded at run time. Nothing of SANE is linked into the program: when
// the library is missing or lacks one of the entry points the scanner commands are simply not
// available. Only the types of <sane/sane.h> are used at build time.

#include <QLibrary>
#include <QString>

#include <sane/sane.h>

namespace varnell {

// Entry points of the SANE library, all resolved or none.
struct TSaneApi {
    SANE_Status (*init)(SANE_Int* version, SANE_Auth_Callback authorize) = nullptr;
    void (*exit)() = nullptr;
    SANE_Status (*get_devices)(const SANE_Device*** devices, SANE_Bool local_only) = nullptr;
    SANE_Status (*open)(SANE_String_Const name, SANE_Handle* handle) = nullptr;
    void (*close)(SANE_Handle handle) = nullptr;
    const SANE_Option_Descriptor* (*get_option_descriptor)(SANE_Handle handle,
                                                           SANE_Int option) = nullptr;
    SANE_Status (*control_option)(SANE_Handle handle, SANE_Int option, SANE_Action action,
                                  void* value, SANE_Int* info) = nullptr;
    SANE_Status (*get_parameters)(SANE_Handle handle, SANE_Parameters* params) = nullptr;
    SANE_Status (*start)(SANE_Handle handle) = nullptr;
    SANE_Status (*read)(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length,
                        SANE_Int* length) = nullptr;
    void (*cancel)(SANE_Handle handle) = nullptr;
    SANE_String_Const (*strstatus)(SANE_Status status) = nullptr;
};

// The library's name and major version as the loader looks them up ("sane", 1 gives
// libsane.so.1).
struct TSaneLibraryName {
    QString Name = QStringLiteral("sane");
    int Version = 1;
};

// Owns the loaded library and its initialisation. Init loads and initialises on demand; Exit
// ends the library's session (every device must be closed first); Unload also unloads it.
class TSaneLibrary {
public:
    explicit TSaneLibrary(TSaneLibraryName name = {});
    TSaneLibrary(const TSaneLibrary&) = delete;
    TSaneLibrary& operator=(const TSaneLibrary&) = delete;
    ~TSaneLibrary();

    // True when the library is loaded and initialised (loading and initialising it if needed).
    bool Init();
    bool IsInitialised() const { return initialised_; }
    void Exit();
    void Unload();

    // The entry points; valid only while IsInitialised().
    const TSaneApi& Api() const { return api_; }
    // The library's text for a status, or a plain number when the library has none.
    QString StatusText(SANE_Status status) const;

private:
    bool Resolve();

    TSaneLibraryName name_;
    QLibrary library_;
    TSaneApi api_;
    bool initialised_ = false;
    bool failed_ = false; // a failed load is not retried on every call
};

} // namespace varnell
