#pragma once
// A program folder and a settings store of its own for each test: the shipped language and
// help files copied into a temporary folder named by VARNELL_HOME, QSettings pointed into it.

#include "app/core/texts/language_files.h"
#include "app/core/texts/language_texts.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/mdi_parent.h"
#include "scripted_dialog_seam.h"
#include "tests/support/picture_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include <memory>

namespace varnell {

class ShellFixture {
public:
    ShellFixture() {
        const QString data = QStringLiteral(VARNELL_SOURCE_DIR) + QStringLiteral("/data");
        QDir root(home.path());
        root.mkpath(QStringLiteral("Language"));
        root.mkpath(QStringLiteral("config"));
        root.mkpath(QStringLiteral("pictures"));
        for (const char* name : {"English.ini", "Russian.ini"})
            QFile::copy(data + QStringLiteral("/Language/") + QLatin1String(name),
                        root.filePath(QStringLiteral("Language/")) + QLatin1String(name));
        for (const char* name : {"English.html", "Russian.html"})
            QFile::copy(data + QStringLiteral("/help/") + QLatin1String(name),
                        root.filePath(QLatin1String(name)));
        qputenv("VARNELL_HOME", home.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           root.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           root.filePath(QStringLiteral("config")));
    }

    QString folder() const { return home.path(); }

    // A 24-bit picture file (or of the given format) in the pictures folder.
    QString picture(const QString& name, int width = 40, int height = 30,
                    QImage::Format format = QImage::Format_RGB888) const {
        QImage image(width, height, format);
        if (format == QImage::Format_Indexed8) {
            image.setColorCount(2);
            image.setColor(0, qRgb(0, 0, 0));
            image.setColor(1, qRgb(255, 255, 255));
            image.fill(1);
        } else {
            image.fill(QColor(200, 120, 40));
        }
        const QString path = home.path() + QStringLiteral("/pictures/") + name;
        image.save(path, name.endsWith(QStringLiteral(".JPG")) ? "JPG" : nullptr);
        return path;
    }

    void setSetting(const QString& key, const QVariant& value) {
        QSettings(QStringLiteral("Orrowin"), QStringLiteral("Varnell")).setValue(key, value);
    }
    QVariant setting(const QString& key) const {
        return QSettings(QStringLiteral("Orrowin"), QStringLiteral("Varnell")).value(key);
    }

    // How start() shows the main window: at its own size or at the one given, and with what
    // the test changes on the window before its start-up actions run.
    struct Showing {
        QSize size;
        std::function<void(TfrmMDIVRParent&)> beforeStartUp;
    };

    // Creates the main window and runs its start-up actions.
    std::unique_ptr<TfrmMDIVRParent> start(const QStringList& files = {},
                                           const Showing& showing = {}) {
        auto window =
            std::make_unique<TfrmMDIVRParent>(MainWindowServices{&seam, &windows, folder(), files});
        if (showing.beforeStartUp)
            showing.beforeStartUp(*window);
        if (showing.size.isValid())
            window->resize(showing.size);
        window->show();
        QCoreApplication::sendPostedEvents(window.get(), mainWindowEventType(kStartupActions));
        return window;
    }

    // A "Common" text of the language file that a window started now takes.
    QString common(int position) const {
        const QString stored = setting(QStringLiteral("DirSection/LanguageFileName")).toString();
        TLanguage texts;
        texts.LoadFromFile(
            ChooseLanguageFile(folder(), stored.isEmpty() ? std::nullopt : std::optional(stored)));
        return texts.GetString(QStringLiteral("Common"), position);
    }

    QTemporaryDir home;
    ScriptedDialogSeam seam;
    TfrmMDIChildFactory windows;
};

// The program in English, with the progress box at once and no tip box at the start.
struct EnglishProgram : ShellFixture {
    EnglishProgram() {
        setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("English.ini"));
    }

    std::unique_ptr<TfrmMDIVRParent> start() {
        return ShellFixture::start({}, {QSize(1200, 800), [](TfrmMDIVRParent& main) {
                                            main.configSettings().ProgressDelay = 0;
                                            main.localSettings().DisplayTips = false;
                                        }});
    }

    // The picture as a file in the test's folder; its path.
    QString save(TDIBImage& image, const QString& name) {
        const QString path = QDir(home.path()).filePath(name);
        image.SaveToFile(QFile::encodeName(path).toStdString(), nullptr, {});
        return path;
    }
};

} // namespace varnell
