#include "platform/ProfileStore.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPercent = QStringLiteral("%25");
const QString kSlash = QStringLiteral("%2F");
const QString kBackslash = QStringLiteral("%5C");

// QSettings puts keys outside any group into "General"; a section literally
// named so is kept apart by a prefix that escapeName never produces.
const QString kGeneral = QStringLiteral("General");
const QString kGeneralEscaped = QStringLiteral("%General");

QString valueToText(const QVariant& v)
{
    // An unquoted "a,b" in a hand-edited file comes back as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

/// Turns of the application's event loop, and saves made by any store of
/// this process: a store looks at its file again only when one of them
/// moved, or when kLongestTrust has passed (threads without an event loop).
std::atomic<quint64> g_turns{0};
std::atomic<quint64> g_saves{0};
std::atomic<QCoreApplication*> g_countedApp{nullptr};
QMutex g_countMutex;
constexpr std::chrono::milliseconds kLongestTrust{500};
// Section and key names can come from replies (server names, TLDs), so the
// read memo is bounded.
constexpr qsizetype kMaxMemoReads = 16384;

void countTurnsOfTheApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_countedApp.load(std::memory_order_acquire) == app)
        return;
    QMutexLocker lock(&g_countMutex);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher || g_countedApp.load(std::memory_order_acquire) == app)
        return;
    const auto turn = [] { g_turns.fetch_add(1, std::memory_order_acq_rel); };
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, turn,
                     Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, turn,
                     Qt::DirectConnection);
    QObject::connect(app, &QObject::destroyed, [] { g_countedApp.store(nullptr); });
    g_countedApp.store(app, std::memory_order_release);
}

/// A second name for `file`, unique to this process and call, or empty when
/// the file is missing or takes no second name (a file system without hard
/// links).
QByteArray secondName(const QByteArray& file, const char* purpose)
{
    static std::atomic<quint64> made{0};
    const QByteArray name = file + '.' + purpose + '-' + QByteArray::number(::getpid()) + '-' +
                            QByteArray::number(made.fetch_add(1, std::memory_order_relaxed));
    return ::link(file.constData(), name.constData()) == 0 ? name : QByteArray();
}

/// The text as the file carries it: UTF-8, in which a lone half of a
/// surrogate pair becomes the replacement character.
QString asWritten(const QString& text)
{
    QStringEncoder encode(QStringConverter::Utf8);
    QStringDecoder decode(QStringConverter::Utf8);
    return decode(encode(text));
}

/// True when `saved`, read back from the file, is the value `meant` for it.
bool sameValue(const QVariant& meant, const QVariant& saved)
{
    if (meant == saved)
        return true;
    if (meant.metaType().id() == QMetaType::QString)
        return saved == QVariant(asWritten(meant.toString()));
    if (meant.metaType().id() == QMetaType::QStringList) {
        QStringList texts = meant.toStringList();
        for (QString& text : texts)
            text = asWritten(text);
        return saved == QVariant(texts);
    }
    return false;
}

/// True when the file as saved reads back as `meant`. Qt's writer takes a
/// final write that the file took only in part (past the file-size limit,
/// on a full disk) for success and puts the cut file in place all the same.
/// Read through a second name: under its own it would be served from what
/// Qt keeps of the file it has just written. True as well when the file
/// takes no second name; it is then trusted as Qt's writer trusts it.
bool readsBackAs(const QByteArray& file, QSettings& meant)
{
    const QByteArray check = secondName(file, "check");
    if (check.isEmpty())
        return errno != ENOENT;
    bool same = true;
    {
        QSettings saved(QFile::decodeName(check), QSettings::IniFormat);
        const QStringList keys = meant.allKeys();
        same = saved.status() == QSettings::NoError && saved.allKeys() == keys;
        for (qsizetype i = 0; same && i < keys.size(); ++i)
            same = sameValue(meant.value(keys[i]), saved.value(keys[i]));
    }
    ::unlink(check.constData());
    return same;
}

} // namespace

/// A QSettings object lives only for one locked operation, so no settings
/// object is shared between threads.
class ProfileStore::Session
{
public:
    explicit Session(const QString& path) : settings(path, QSettings::IniFormat) {}
    QSettings settings;
};

ProfileStore::ProfileStore(QString iniPath) : m_path(std::move(iniPath))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_pin = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

ProfileStore::~ProfileStore() = default;

QString ProfileStore::escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('%'))
            out += kPercent;
        else if (c == QLatin1Char('/'))
            out += kSlash;
        else if (c == QLatin1Char('\\'))
            out += kBackslash;
        else
            out += c;
    }
    if (out.compare(kGeneral, Qt::CaseInsensitive) == 0)
        return QLatin1Char('%') + out;
    return out;
}

QString ProfileStore::unescapeName(const QString& name)
{
    if (name.size() == kGeneralEscaped.size() &&
        name.compare(kGeneralEscaped, Qt::CaseInsensitive) == 0)
        return name.mid(1);
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QStringView rest = QStringView(name).mid(i, 3);
        if (rest.compare(kPercent, Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('%');
            i += 2;
        } else if (rest.compare(kSlash, Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('/');
            i += 2;
        } else if (rest.compare(kBackslash, Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('\\');
            i += 2;
        } else {
            out += name.at(i);
        }
    }
    return out;
}

bool ProfileStore::mayHaveChangedLocked() const
{
    // A stat per read costs more than the read itself: the file is looked
    // at once per event-loop turn, after a save of this process, and at
    // least every kLongestTrust.
    countTurnsOfTheApplication();
    const quint64 turns = g_turns.load(std::memory_order_acquire);
    const quint64 saves = g_saves.load(std::memory_order_acquire);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (turns == m_seenTurns && saves == m_seenSaves && now - m_checkedAt < kLongestTrust.count())
        return false;
    m_seenTurns = turns;
    m_seenSaves = saves;
    m_checkedAt = now;
    return true;
}

void ProfileStore::ensureFreshLocked(Session* s) const
{
    if (m_cacheLoaded && !mayHaveChangedLocked())
        return;
    const FileStamp now = stampOf(m_path);
    if (m_cacheLoaded && now == m_stamp)
        return;
    // Values derived from what was loaded before may now be wrong.
    if (m_cacheLoaded)
        bumpGeneration();
    if (s) {
        loadCacheLocked(*s);
    } else {
        Session own(m_path);
        loadCacheLocked(own);
    }
    m_stamp = now;
}

ProfileStore::FileStamp ProfileStore::stampOf(const QString& path)
{
    // Every save replaces the file, so a new inode, size or modification
    // time tells that someone else wrote it since we last read it.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

void ProfileStore::loadCacheLocked(Session& s) const
{
    forgetReadsLocked();
    m_sections.clear();
    m_keys.clear();
    m_values.clear();
    for (const QString& group : s.settings.childGroups()) {
        const QString lowerGroup = group.toLower();
        m_sections.insert(lowerGroup, group);
        s.settings.beginGroup(group);
        auto& keys = m_keys[lowerGroup];
        for (const QString& key : s.settings.childKeys()) {
            keys.insert(key.toLower(), key);
            m_values.insert(lowerGroup + QLatin1Char('/') + key.toLower(),
                            valueToText(s.settings.value(key)));
        }
        s.settings.endGroup();
    }
    m_cacheLoaded = true;
}

QStringList ProfileStore::sortedNames(const QHash<QString, QString>& names) const
{
    QStringList stored = names.values();
    std::sort(stored.begin(), stored.end());
    QStringList out;
    out.reserve(stored.size());
    for (const QString& n : stored)
        out << unescapeName(n);
    return out;
}

QString ProfileStore::storedSection(const QString& section) const
{
    const QString esc = escapeName(section);
    return m_sections.value(esc.toLower(), esc);
}

QString ProfileStore::storedKey(const QString& storedSectionName, const QString& key) const
{
    const QString esc = escapeName(key);
    const auto it = m_keys.constFind(storedSectionName.toLower());
    if (it == m_keys.constEnd())
        return esc;
    return it->value(esc.toLower(), esc);
}

QString ProfileStore::readLocked(Session* s, const QString& section, const QString& key,
                                 bool* found) const
{
    ensureFreshLocked(s);
    // Settings are read far more often than written: a repeated read is one
    // lookup by the names as given, without folding them again.
    const auto memoSection = m_reads.constFind(section);
    if (memoSection != m_reads.constEnd()) {
        const auto memo = memoSection->constFind(key);
        if (memo != memoSection->constEnd()) {
            *found = memo->has_value();
            return memo->value_or(QString());
        }
    }
    const QString group = storedSection(section);
    const auto it =
        m_values.constFind(group.toLower() + QLatin1Char('/') + storedKey(group, key).toLower());
    *found = it != m_values.constEnd();
    if (m_readCount >= kMaxMemoReads)
        forgetReadsLocked();
    m_reads[section].insert(key, *found ? std::optional<QString>(*it) : std::nullopt);
    ++m_readCount;
    return *found ? *it : QString();
}

bool ProfileStore::writeLocked(Session& s, const QString& section, const QString& key,
                               const QString& value, bool save)
{
    ensureFreshLocked(&s);
    const QString group = storedSection(section);
    const QString name = storedKey(group, key);
    s.settings.setValue(group + QLatin1Char('/') + name, value);
    bumpGeneration();
    forgetReadsLocked();
    m_sections.insert(group.toLower(), group);
    m_keys[group.toLower()].insert(name.toLower(), name);
    m_values.insert(group.toLower() + QLatin1Char('/') + name.toLower(), value);
    return save ? syncLocked(s) : true;
}

bool ProfileStore::syncLocked(Session& s)
{
    // The file as it was stays under a second name until the save has
    // proved whole; a save that is not puts it back (or, when there was no
    // file, leaves none). A settings file that is a link to another is
    // saved, and so kept, where the link leads.
    const QFileInfo named(m_path);
    const QString target = named.isSymLink() ? named.canonicalFilePath() : QString();
    const QByteArray file = QFile::encodeName(target.isEmpty() ? m_path : target);
    const QByteArray kept = secondName(file, "previous");
    const bool existed = !kept.isEmpty() || errno != ENOENT;
    s.settings.sync();
    const bool written = s.settings.status() == QSettings::NoError;
    const bool ok = written && readsBackAs(file, s.settings);
    if (written && !ok) {
        if (!kept.isEmpty())
            ::rename(kept.constData(), file.constData());
        else if (!existed)
            ::unlink(file.constData());
    }
    if (!kept.isEmpty())
        ::unlink(kept.constData()); // fails harmlessly when put back
    if (!ok) {
        // What is in memory may now differ from the file: read it again.
        m_cacheLoaded = false;
        return false;
    }
    m_stamp = stampOf(m_path);
    g_saves.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

QString ProfileStore::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    bool found = false;
    const QString v = readLocked(nullptr, section, key, &found);
    return found ? v : defaultValue;
}

bool ProfileStore::writeString(const QString& section, const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    return writeLocked(s, section, key, value);
}

int ProfileStore::readInt(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool ProfileStore::writeInt(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool ProfileStore::contains(const QString& section, const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    bool found = false;
    readLocked(nullptr, section, key, &found);
    return found;
}

bool ProfileStore::removeKey(const QString& section, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    ensureFreshLocked(&s);
    const QString group = storedSection(section);
    const QString name = storedKey(group, key);
    s.settings.remove(group + QLatin1Char('/') + name);
    bumpGeneration();
    forgetReadsLocked();
    m_keys[group.toLower()].remove(name.toLower());
    m_values.remove(group.toLower() + QLatin1Char('/') + name.toLower());
    return syncLocked(s);
}

bool ProfileStore::removeSection(const QString& section)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    ensureFreshLocked(&s);
    const QString group = storedSection(section);
    s.settings.remove(group);
    bumpGeneration();
    forgetReadsLocked();
    const QString lowerGroup = group.toLower();
    for (const QString& lowerKey : m_keys.value(lowerGroup).keys())
        m_values.remove(lowerGroup + QLatin1Char('/') + lowerKey);
    m_sections.remove(lowerGroup);
    m_keys.remove(lowerGroup);
    return syncLocked(s);
}

QStringList ProfileStore::sectionNames() const
{
    QMutexLocker lock(&m_mutex);
    ensureFreshLocked(nullptr);
    return sortedNames(m_sections);
}

QStringList ProfileStore::keyNames(const QString& section) const
{
    QMutexLocker lock(&m_mutex);
    ensureFreshLocked(nullptr);
    return sortedNames(m_keys.value(storedSection(section).toLower()));
}

QString ProfileStore::updateString(const QString& section, const QString& key,
                                   const QString& defaultValue,
                                   const std::function<QString(const QString&)>& change)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    bool found = false;
    const QString old = readLocked(&s, section, key, &found);
    const QString next = change(found ? old : defaultValue);
    writeLocked(s, section, key, next);
    return next;
}

int ProfileStore::updateInt(const QString& section, const QString& key, int defaultValue,
                            const std::function<int(int)>& change)
{
    int result = defaultValue;
    updateString(section, key, QString::number(defaultValue), [&](const QString& old) {
        bool ok = false;
        const int v = old.trimmed().toInt(&ok);
        result = change(ok ? v : defaultValue);
        return QString::number(result);
    });
    return result;
}

quint64 ProfileStore::freshGeneration() const
{
    QMutexLocker lock(&m_mutex);
    ensureFreshLocked(nullptr);
    return generation();
}

bool ProfileStore::batch(const std::function<void(Batch&)>& work)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    Batch b(*this, s);
    work(b);
    if (!b.m_written)
        return true;
    return syncLocked(s);
}

QString ProfileStore::Batch::readString(const QString& section, const QString& key,
                                        const QString& defaultValue) const
{
    bool found = false;
    const QString v = m_store.readLocked(&m_session, section, key, &found);
    return found ? v : defaultValue;
}

int ProfileStore::Batch::readInt(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool ProfileStore::Batch::contains(const QString& section, const QString& key) const
{
    bool found = false;
    m_store.readLocked(&m_session, section, key, &found);
    return found;
}

void ProfileStore::Batch::writeString(const QString& section, const QString& key,
                                      const QString& value)
{
    m_store.writeLocked(m_session, section, key, value, false);
    m_written = true;
}

void ProfileStore::Batch::writeInt(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

QStringList ProfileStore::Batch::keyNames(const QString& section) const
{
    m_store.ensureFreshLocked(&m_session);
    return m_store.sortedNames(m_store.m_keys.value(m_store.storedSection(section).toLower()));
}
