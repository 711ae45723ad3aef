/*
 * Finds, dates and reads the dated whois text files of one domain. Listing takes each file name
 * apart into its stamp, and reading joins a stamp back into the same path, so the reader needs a
 * stamp as it was listed, not the rewritten day from the dating step. Paths are joined as plain
 * text, so a folder passed in must already end with "/". The name check runs before any path is
 * built, and nothing is kept between calls.
 */
#include "domaindata/WhoisHistoryFiles.h"

#include "foundation/DateParser.h"
#include "foundation/Folders.h"
#include "foundation/RegularFile.h"
#include "platform/RegistryProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype kMaxDomainLength = 253;

// For "example.com" and index 0 this gives "_example.com_.1."; the number in the name is one above
// the index. The chained arg calls need a domain without "%", which the name check ensures.
QString FilePrefix(const QString& domain, int kindIndex)
{
    return QStringLiteral("_%1_.%2.").arg(domain).arg(kindIndex + 1);
}

// Takes the first character unasked, so the domain must be known not to be empty; callers run
// IsSafeDomainName first.
QString DomainFolder(const QString& folder, const QString& domain)
{
    return folder + domain.at(0) + QStringLiteral("/history/");
}

// Looser than the domain check: spaces and other punctuation pass, but nothing that could lead out
// of the history folder.
bool IsSafeStamp(const QString& stamp)
{
    return !stamp.isEmpty() && !stamp.contains(u'/') && !stamp.contains(u'\\') &&
           !stamp.contains(QStringLiteral("..")) &&
           std::none_of(stamp.begin(), stamp.end(), [](QChar c) { return c.unicode() < 0x20; });
}

QString TooLarge()
{
    return QStringLiteral("The file is larger than %1 MiB, far more than a whois reply takes.")
        .arg(WhoisHistoryFiles::kMaxFileBytes / (1024 * 1024));
}

/// Why a history file was not read; empty when it was.
QString RefusalText(const RegularFile::Contents& read)
{
    switch (read.outcome) {
    case RegularFile::Outcome::Read:
        return QString();
    case RegularFile::Outcome::CannotOpen:
        return QStringLiteral("The file cannot be opened: ") + read.error;
    case RegularFile::Outcome::NotAFile:
        return RegularFile::NotAFile();
    case RegularFile::Outcome::TooLarge:
        return TooLarge();
    case RegularFile::Outcome::CannotRead:
        return QStringLiteral("The file cannot be read: ") + read.error;
    }
    return QString();
}

} // namespace

QString WhoisHistoryFiles::HistoryFolder()
{
    QString folder = GetProfileString(QStringLiteral("Settings"), QStringLiteral("Whois Data Path"),
                                      GetDataDirectory() + QStringLiteral("whoisdata/"));
    // An empty setting stays empty instead of becoming "/", the root; listing and reading both
    // take an empty folder as having no files.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool WhoisHistoryFiles::IsSafeDomainName(const QString& domain)
{
    if (domain.isEmpty() || domain.size() > kMaxDomainLength || domain.startsWith(u'.') ||
        domain.contains(QStringLiteral("..")))
        return false;
    // Letters of any script pass, not just ASCII ones. Wildcards, "%", separators and control
    // characters all fail here.
    return std::all_of(domain.begin(), domain.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.';
    });
}

QStringList WhoisHistoryFiles::ListHistoryStamps(const QString& folder, const QString& domain,
                                                 int kindIndex)
{
    QStringList stamps;
    if (folder.isEmpty() || !IsSafeDomainName(domain))
        return stamps;
    const QString prefix = FilePrefix(domain, kindIndex);
    const QDir dir(DomainFolder(folder, domain));
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (QString name : names) {
        // With the prefix "_example.com_.1.", the file "_example.com_.1.2020-01-02.txt" yields
        // "2020-01-02"; files of the other kind differ in the number and are passed over.
        if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral(".txt")))
            continue;
        name.remove(QStringLiteral(".txt"));
        name.remove(prefix);
        stamps << name;
    }
    return stamps;
}

QStringList WhoisHistoryFiles::DatedStamps(const QStringList& stamps)
{
    std::vector<QDateTime> moments;
    // Dates are kept as whole seconds from 2015-01-01 plus two minutes,
    // which only moves a stamp just before midnight to the next day.
    const QDateTime base(QDate(2015, 1, 1), QTime(0, 0));
    for (const QString& stamp : stamps) {
        OleDateTime date;
        // Set anew for each stamp, so that an order found in one stamp cannot sway how the next is
        // read.
        DateOrderHint hint = QStringLiteral("mmdd");
        if (!ParseDate(stamp, date, hint) || !date.isValid())
            continue;
        // A stamp of 2020-01-02 23:58 or later that day therefore comes out as 2020-01-03.
        const qint64 seconds = base.secsTo(date.toQDateTime()) + 120;
        moments.push_back(base.addSecs(seconds));
    }
    std::sort(moments.begin(), moments.end());
    QStringList dates;
    // Two stamps of one day give two equal entries, and stamps that are no dates are gone, so
    // positions here do not match those of the input.
    for (const QDateTime& moment : moments)
        dates << moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dates;
}

QString WhoisHistoryFiles::ReadHistoryFile(const QString& folder, const QString& domain,
                                           int kindIndex, const QString& stamp, QString* error)
{
    // Neither this exit nor the one for an absent file touches `error`, so a caller that reuses
    // the string must clear it before the call.
    if (folder.isEmpty() || !IsSafeDomainName(domain) || !IsSafeStamp(stamp))
        return QString();
    const QString path = DomainFolder(folder, domain) + FilePrefix(domain, kindIndex) + stamp +
                         QStringLiteral(".txt");
    if (!QFile::exists(path))
        return QString();
    RegularFile::Contents read = RegularFile::read(path, kMaxFileBytes);
    if (read.outcome != RegularFile::Outcome::Read) {
        if (error)
            *error = RefusalText(read);
        return QString();
    }
    // One text is kept: the bytes go once they are decoded, and the line
    // ends are mended in place.
    QString text;
    {
        const QByteArray bytes = std::move(read.bytes);
        const std::optional<QStringConverter::Encoding> bom =
            QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(bom.value_or(QStringConverter::Utf16LE));
        text = decoder.decode(bytes);
    }
    if (!text.isEmpty() && text.front() == QChar(0xFEFF))
        text.remove(0, 1);
    // "a\r\nb" becomes "a\nb\n". The line end is added even after an existing one, so an empty
    // file reads as "\n" and stays distinct from the empty string of a failure.
    text.remove(u'\r');
    text += u'\n';
    return text;
}
