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
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kMaxDomainLength = 253;

QString FilePrefix(const QString& domain, int kindIndex)
{
    return QStringLiteral("_%1_.%2.").arg(domain).arg(kindIndex + 1);
}

QString DomainFolder(const QString& folder, const QString& domain)
{
    return folder + domain.at(0) + QStringLiteral("/history/");
}

bool IsSafeStamp(const QString& stamp)
{
    return !stamp.isEmpty() && !stamp.contains(u'/') && !stamp.contains(u'\\') &&
           !stamp.contains(QStringLiteral("..")) &&
           std::none_of(stamp.begin(), stamp.end(), [](QChar c) { return c.unicode() < 0x20; });
}

/// The bytes of a history file, or why they were not read.
struct FileBytes
{
    QByteArray bytes;
    QString error; ///< empty when the bytes were read
};

QString TooLarge()
{
    return QStringLiteral("The file is larger than %1 MiB, far more than a whois reply takes.")
        .arg(WhoisHistoryFiles::kMaxFileBytes / (1024 * 1024));
}

/// Reads the whole file at `path` when it is a regular file within the
/// limit; a pipe or a device is not even opened.
FileBytes ReadRegularFile(const QString& path)
{
    struct stat seen
    {
    };
    QString failure;
    const int fd = RegularFile::open(QFile::encodeName(path), O_RDONLY, failure, 0, &seen);
    if (fd < 0) {
        if (failure != RegularFile::NotAFile())
            failure.prepend(QStringLiteral("The file cannot be opened: "));
        return {{}, failure};
    }
    FileBytes read;
    if (seen.st_size > WhoisHistoryFiles::kMaxFileBytes) {
        read.error = TooLarge();
    } else {
        // One more byte than the limit tells a file that grew past it.
        read.bytes.resize(qMin<qint64>(seen.st_size, WhoisHistoryFiles::kMaxFileBytes) + 1);
        qsizetype filled = 0;
        while (filled < read.bytes.size()) {
            const ssize_t got =
                ::read(fd, read.bytes.data() + filled, size_t(read.bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read.error = QStringLiteral("The file cannot be read: ") + qt_error_string(errno);
                break;
            }
            if (got == 0)
                break;
            filled += got;
            // A file that grew since its size was asked is read on, up to
            // the limit.
            if (filled == read.bytes.size() && filled <= WhoisHistoryFiles::kMaxFileBytes)
                read.bytes.resize(qMin<qint64>(filled * 2, WhoisHistoryFiles::kMaxFileBytes + 1));
        }
        if (read.error.isEmpty() && filled > WhoisHistoryFiles::kMaxFileBytes)
            read.error = TooLarge();
        read.bytes.truncate(filled);
    }
    ::close(fd);
    if (!read.error.isEmpty())
        read.bytes = QByteArray();
    return read;
}

} // namespace

QString WhoisHistoryFiles::HistoryFolder()
{
    QString folder = GetProfileString(QStringLiteral("Settings"), QStringLiteral("Whois Data Path"),
                                      GetDataDirectory() + QStringLiteral("whoisdata/"));
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool WhoisHistoryFiles::IsSafeDomainName(const QString& domain)
{
    if (domain.isEmpty() || domain.size() > kMaxDomainLength || domain.startsWith(u'.') ||
        domain.contains(QStringLiteral("..")))
        return false;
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
        DateOrderHint hint = QStringLiteral("mmdd");
        if (!ParseDate(stamp, date, hint) || !date.isValid())
            continue;
        const qint64 seconds = base.secsTo(date.toQDateTime()) + 120;
        moments.push_back(base.addSecs(seconds));
    }
    std::sort(moments.begin(), moments.end());
    QStringList dates;
    for (const QDateTime& moment : moments)
        dates << moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dates;
}

QString WhoisHistoryFiles::ReadHistoryFile(const QString& folder, const QString& domain,
                                           int kindIndex, const QString& stamp, QString* error)
{
    if (folder.isEmpty() || !IsSafeDomainName(domain) || !IsSafeStamp(stamp))
        return QString();
    const QString path = DomainFolder(folder, domain) + FilePrefix(domain, kindIndex) + stamp +
                         QStringLiteral(".txt");
    if (!QFile::exists(path))
        return QString();
    FileBytes read = ReadRegularFile(path);
    if (!read.error.isEmpty()) {
        if (error)
            *error = read.error;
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
    text.remove(u'\r');
    text += u'\n';
    return text;
}
