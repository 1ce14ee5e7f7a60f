#include "app/core/storage/stored_text.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace varnell;

// The fixed tables stand in for Qt's converters: every byte of the upper half must read as
// the converter reads it, where this Qt has the converter.
TEST(StoredText, TheTablesAgreeWithQtsConverters) {
    struct Case {
        TCodePage codePage;
        const char* name;
    };
    for (const Case c : {Case{TCodePage::Windows1251, "windows-1251"},
                         Case{TCodePage::Windows1252, "windows-1252"}}) {
        SCOPED_TRACE(c.name);
        QStringDecoder decoder(c.name);
        if (!decoder.isValid())
            GTEST_SKIP() << "no converter for " << c.name;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QByteArray bytes(1, static_cast<char>(byte));
            const QString table = DecodeByCodePageTable(bytes, c.codePage);
            QStringDecoder one(c.name);
            const QString qt = one.decode(bytes);
            if (table != QStringLiteral(u"\uFFFD")) {
                EXPECT_EQ(table, qt) << std::hex << byte;
            }
        }
    }
}

TEST(StoredText, OnlyInvalidUtf8ReadsInTheCodePage) {
    EXPECT_EQ(DecodeStoredText(QStringLiteral(u"Ёж").toUtf8(), TCodePage::Windows1252),
              QStringLiteral(u"Ёж"));
    EXPECT_EQ(DecodeStoredText("\xA8\xE6", TCodePage::Windows1251), QStringLiteral(u"Ёж"));
    EXPECT_EQ(DecodeStoredText("\xA8\xE6", TCodePage::Windows1252), QStringLiteral(u"¨æ"));
    EXPECT_EQ(CodePageOfLanguage(QStringLiteral(u"Русский")), TCodePage::Windows1251);
    EXPECT_EQ(CodePageOfLanguage("Russian"), TCodePage::Windows1251);
    EXPECT_EQ(CodePageOfLanguage("English"), TCodePage::Windows1252);
}

// Valid UTF-8 reads as QString::fromUtf8 reads it, a leading byte order mark dropped.
TEST(StoredText, Utf8ReadsAsFromUtf8) {
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBF"
                     "Ab"),
          QByteArray("Ab"), QStringLiteral(u"Ёж").toUtf8(), QByteArray()}) {
        EXPECT_EQ(DecodeStoredText(bytes, TCodePage::Windows1251), QString::fromUtf8(bytes));
        EXPECT_EQ(DecodeStoredText(bytes, TCodePage::Windows1251).size(),
                  QString::fromUtf8(bytes).size());
    }
}
