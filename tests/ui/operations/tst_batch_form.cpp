// The batch dialog as a user drives it: a folder of five pictures with the current processing
// and a transform gives the very bytes the batch program gives on the command line; results
// that would replace the pictures are refused one by one and listed, after the question about
// existing results; Cancel stops a run and leaves no half-written file.

#include "app/core/files/file_kit.h"
#include "app/core/picture/image_transforms.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/operations/batch_form.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnell;

namespace {

// The limit for one whole run, and not for one picture.
constexpr int kRunMilliseconds = 60000;
constexpr int kPictures = 5;

// An unreadable file and an empty one both give an empty array, so a caller that compares two
// results has to rule that out first.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pictures of the cast scene, each with noise of its own, in the folder.
QStringList makePictures(const QString& folder, int count, int32_t scale = 1) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // The seeds 11, 12 and so on give each picture its own content, so results that were mixed
        // up would not compare equal.
        auto picture = CastPicture(unsigned(i + 11));
        if (scale > 1) {
            auto larger =
                ResizeImage(*picture, picture->Width() * scale, picture->Height() * scale);
            picture = std::move(larger.Image);
        }
        const QString path = QDir(folder).filePath(QStringLiteral("photo%1.bmp").arg(i));
        // Anything but 0 is a failure. The empty list then fails the caller's check of the count.
        if (picture->SaveToFile(path.toStdString(), nullptr, ImageExportOptions{}) != 0)
            return {};
        files << path;
    }
    return files;
}

// The engine's last processing: an image correction of the cast scene by its white and black.
bool makeCurrentProcessing() {
    auto picture = CastPicture();
    TRefRegionList regions;
    regions.Insert(CastScene::kWhite, TRefKind::White);
    regions.Insert(CastScene::kBlack, TRefKind::Black);
    TRequestInputs in;
    // The picture is corrected in place and dropped at the end. What stays is the engine's record
    // of the operation, which saveCurrentProcessing writes to a file.
    in.Source = picture.get();
    in.Result = picture.get();
    // Handed over as a pointer, so the list has to live until the operation is done.
    in.Regions = &regions;
    in.Tone = 1.2;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
    return TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &request.Params(), nullptr) == TNC_OK;
}

// The members are built in the order they stand in: messages needs the seam and the texts, and the
// form needs all three, so the form comes last and goes first.
struct Rig {
    test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
    ScriptedDialogSeam seam;
    MessageFunctions messages{seam, texts};
    TBatchForm form;

    Rig() : form(texts, messages, seam, host(), QStringLiteral(VARNELL_BATCH_EXE)) {}

    // Static, so that a test can also save the processing without going through the dialog.
    static BatchFormHost host() {
        BatchFormHost h;
        h.saveCurrentProcessing = [](const QString& path) {
            return TNCSaveLastProcessing(QFile::encodeName(path).constData(),
                                         TNC_OP_IMAGE_CORRECTION) == TNC_OK;
        };
        return h;
    }
    // Finds a widget by its type and object name; both must fit, or findChild gives null.
    template <typename W> W* child(const char* name) {
        return form.findChild<W*>(QString::fromLatin1(name));
    }
    // As with a user's click, the slots run before this returns, and a disabled button does
    // nothing.
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QString progressText() { return child<QLabel>("lbBatchProgress")->text(); }
};

} // namespace

class BatchFormTest : public QObject {
    Q_OBJECT

private slots:
    void folderOfPicturesGivesTheBatchProgramsBytes() {
        QTemporaryDir folder;
        const QString pictures = folder.filePath(QStringLiteral("shoot"));
        QVERIFY(QDir().mkpath(pictures));
        const QStringList inputs = makePictures(pictures, kPictures);
        QCOMPARE(inputs.size(), kPictures);
        QVERIFY(makeCurrentProcessing());

        Rig rig;
        // Used up in order: the first answers the question for the folder to add, the second the
        // one for the output folder.
        rig.seam.folderAnswers = {pictures, folder.filePath(QStringLiteral("results"))};
        rig.click("btBatchAddFolder");
        // The order counts too: photo0 to photo4, as they were made.
        QCOMPARE(rig.form.Files(), inputs);
        rig.child<QComboBox>("cmbBatchProcessing")->setCurrentIndex(1); // the current processing
        rig.child<QCheckBox>("chbBatchRotate")->setChecked(true);
        rig.child<QComboBox>("cmbBatchRotation")->setCurrentIndex(2); // 270
        rig.click("btBatchOutput");
        rig.child<QComboBox>("cmbBatchFormat")->setCurrentIndex(4); // PNG
        rig.click("btBatchStart");
        // Start returns while the batch program is still at work, so its state can be checked
        // before events run.
        QVERIFY(rig.form.Running());
        QVERIFY(!rig.child<QPushButton>("btBatchStart")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.Running(), kRunMilliseconds);
        QVERIFY2(rig.form.Failures().isEmpty(), qPrintable(rig.form.Failures().join('\n')));
        // The results folder is new, so there was nothing to ask about replacing.
        QVERIFY(rig.seam.messages.isEmpty());
        QCOMPARE(rig.child<QProgressBar>("pbBatchProgress")->value(), kPictures);
        QVERIFY(rig.progressText().contains(QStringLiteral("5/5 pictures")));

        // The same run on the command line, with the same processing written by hand.
        const QString processing = folder.filePath(QStringLiteral("roll.prs"));
        QVERIFY(Rig::host().saveCurrentProcessing(processing));
        QProcess batch;
        // The options mirror the choices made in the dialog above: the processing, the turn by 270
        // degrees, the format and a folder of their own.
        batch.start(QStringLiteral(VARNELL_BATCH_EXE),
                    QStringList{QStringLiteral("-p"), processing, QStringLiteral("--rotate"),
                                QStringLiteral("270"), QStringLiteral("-f"), QStringLiteral("png"),
                                QStringLiteral("-o"), folder.filePath(QStringLiteral("direct"))}
                        << inputs);
        QVERIFY(batch.waitForFinished(kRunMilliseconds));
        QCOMPARE(batch.exitCode(), 0);
        for (int i = 0; i < kPictures; ++i) {
            const QString name = QStringLiteral("photo%1.png").arg(i);
            const QByteArray made = bytesOf(folder.filePath(QStringLiteral("results/") + name));
            // Checked before the comparison, as two missing files would both read as empty and
            // compare equal.
            QVERIFY2(!made.isEmpty(), qPrintable(name));
            QVERIFY2(made == bytesOf(folder.filePath(QStringLiteral("direct/") + name)),
                     qPrintable(name));
        }
    }

    void picturesAreNeverReplaced() {
        QTemporaryDir folder;
        const QStringList inputs = makePictures(folder.path(), kPictures);
        QCOMPARE(inputs.size(), kPictures);
        // Read before the dialog touches anything, to compare byte by byte at the end.
        QList<QByteArray> before;
        for (const QString& input : inputs)
            before << bytesOf(input);

        Rig rig;
        rig.form.AddFiles(inputs);
        rig.child<QCheckBox>("chbBatchInvert")->setChecked(true);
        // The results go to the folder of the pictures themselves, where they would take their
        // names.
        rig.child<QLineEdit>("edtBatchOutputFolder")->setText(folder.path());
        // No to the question about existing results: nothing runs.
        rig.click("btBatchStart");
        QCOMPARE(rig.seam.messageTexts(MessageKind::Question).size(), 1);
        QVERIFY(!rig.form.Running());

        // Yes: the batch program still refuses every result that would replace its picture.
        rig.seam.messageAnswers = {MessageAnswer::Yes};
        rig.click("btBatchStart");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.Running(), kRunMilliseconds);
        const QStringList failures = rig.form.Failures();
        // Each picture must be named in exactly one refusal: one that was left out or listed twice
        // fails.
        for (const QString& input : inputs)
            QVERIFY2(failures.filter(input + QStringLiteral(": the result would replace the "
                                                            "input itself"))
                             .size() == 1,
                     qPrintable(failures.join('\n')));
        QVERIFY(rig.progressText().contains(QStringLiteral("Batch Processing 32"))); // some failed
        for (int i = 0; i < kPictures; ++i)
            QVERIFY(bytesOf(inputs[i]) == before[i]);
        // Hidden files are counted too, so a temporary file left behind would show as a sixth.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), kPictures);
    }

    void cancelStopsTheRunCleanly() {
        QTemporaryDir folder;
        // Forty times the side is 1600 times the pixels, which keeps the run busy long enough for
        // Cancel to meet it.
        const QStringList inputs = makePictures(folder.path(), kPictures, 40);
        QCOMPARE(inputs.size(), kPictures);
        const QString results = folder.filePath(QStringLiteral("results"));

        Rig rig;
        rig.form.AddFiles(inputs);
        rig.child<QCheckBox>("chbBatchGray")->setChecked(true);
        rig.child<QCheckBox>("chbBatchFlip")->setChecked(true);
        rig.child<QLineEdit>("edtBatchOutputFolder")->setText(results);
        rig.click("btBatchStart");
        QVERIFY(rig.child<QPushButton>("btBatchCancel")->isEnabled());
        // No events run between the two clicks, so the dialog cannot have noticed an end of the
        // run before it is cancelled.
        rig.click("btBatchCancel");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.Running(), kRunMilliseconds);
        QVERIFY(rig.progressText().contains(QStringLiteral("Batch Processing 30"))); // cancelled
        // The dialog is ready for another run after a cancelled one.
        QVERIFY(rig.child<QPushButton>("btBatchStart")->isEnabled());
        // Whatever was done is whole; nothing half-written is left.
        for (const QString& name : QDir(results).entryList(QDir::Files | QDir::Hidden)) {
            // A leading dot marks a result that is still being written.
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
            auto picture = std::make_unique<TPPDIBImage>();
            // Loading it back shows that the file is complete, which its name alone does not.
            QCOMPARE(picture->LoadFromFile(QDir(results).filePath(name).toStdString()), 0);
        }
    }
};

QTEST_MAIN(BatchFormTest)
#include "tst_batch_form.moc"
