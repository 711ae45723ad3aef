/*
 * Gives a document test its surroundings and records what the document does to them. DocumentTest
 * points the data directory setting at a temporary folder before a derived fixture builds its
 * document. The document then talks to FakeFrame, which notes requests and gives preset answers,
 * while ViewUpdates collects the signals meant for the views. Byte helpers let tests read and
 * write stored files directly.
 */
#pragma once

// A headless main window and a temporary data store for the document tests.

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DocumentFrame.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

/// A file of tests/data/documents.
inline QString DocumentFixture(const char* name)
{
    return QStringLiteral(KESTRAVA_TEST_DATA "/documents/") + QLatin1String(name);
}

/// Records what the document asks of the main window.
class FakeFrame final : public DocumentFrame
{
public:
    int OnRefreshHint(int hint) override
    {
        hints.push_back(hint);
        return 0;
    }
    bool IsLookupQueued() const override { return lookupQueued; }
    void PostStopAllLookups() override { ++stopRequests; }
    bool SaveProjectAs() override
    {
        ++saveAsRequests;
        // False unless a test sets it, so by default the document is told that the save did not
        // happen.
        return saveAsAnswer;
    }
    void AddToRecentFileList(const QString& path) override { recentFiles << path; }
    void ReportUnreadableProject(const QString& path, const QString& message) override
    {
        unreadable << path;
        // The message also goes through the prompter, so a test can check its text as well as the
        // path.
        UiServices::prompter().showMessage(message, QString(), MessageButtons::Ok,
                                           MessageIcon::Warning);
    }
    int AutoLookupCursor() const override { return cursor; }

    std::vector<int> hints;
    bool lookupQueued = false;
    int stopRequests = 0;
    int saveAsRequests = 0;
    bool saveAsAnswer = false;
    QStringList recentFiles;
    QStringList unreadable;
    int cursor = -1;
};

/// Records the view updates of a document.
struct ViewUpdates
{
    explicit ViewUpdates(CTarnwickDoc& doc)
    {
        // The lambda holds this, so the recorder must stay where it was built for as long as the
        // document can emit.
        QObject::connect(
            &doc, &CTarnwickDoc::viewsUpdated,
            [this](ViewUpdateHint hint, qint64 number) { seen.emplace_back(hint, number); });
    }
    std::vector<std::pair<ViewUpdateHint, qint64>> seen;
};

/// A temporary settings root and data store, with the recording seams.
class DocumentTest : public ::testing::Test
{
protected:
    DocumentTest()
    {
        // Members are built before this body runs, so the setting lands in the temporary root. The
        // trailing slash lets tests append a file name directly.
        store = dataStore.path() + QStringLiteral("/");
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened and an empty file both give an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    /// The archive text form: FF FE FF, the length, UTF-16LE.
    static QByteArray archiveText(const QString& text)
    {
        QByteArray out("\xff\xfe\xff", 3);
        if (text.size() < 0xFF) {
            out.append(static_cast<char>(text.size()));
        } else {
            // Length counts UTF-16 units. Up to 254 it takes one byte; from 255 on, FF is followed
            // by two bytes, low one first, so 300 becomes FF 2C 01.
            out.append('\xff');
            out.append(static_cast<char>(text.size() & 0xFF));
            out.append(static_cast<char>(text.size() >> 8));
        }
        for (QChar c : text) {
            out.append(static_cast<char>(c.unicode() & 0xFF));
            out.append(static_cast<char>(c.unicode() >> 8));
        }
        return out;
    }
    bool messageShownContaining(const QString& part) const
    {
        for (const auto& m : ui.prompter.messages) {
            if (m.text.contains(part))
                return true;
        }
        return false;
    }

    TempProfile profile;
    ScopedUiFakes ui;
    QTemporaryDir dataStore;
    QString store;
    FakeFrame frame;
};
