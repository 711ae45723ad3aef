#include "platform/ProfileStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QVariant>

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

void ProfileStore::loadNamesLocked(Session& s) const
{
    if (m_namesLoaded)
        return;
    m_sections.clear();
    m_keys.clear();
    for (const QString& group : s.settings.childGroups()) {
        m_sections.insert(group.toLower(), group);
        s.settings.beginGroup(group);
        auto& keys = m_keys[group.toLower()];
        for (const QString& key : s.settings.childKeys())
            keys.insert(key.toLower(), key);
        s.settings.endGroup();
    }
    m_namesLoaded = true;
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

QString ProfileStore::readLocked(Session& s, const QString& section, const QString& key,
                                 bool* found) const
{
    loadNamesLocked(s);
    const QString group = storedSection(section);
    const QString path = group + QLatin1Char('/') + storedKey(group, key);
    const QVariant v = s.settings.value(path);
    *found = v.isValid();
    return *found ? valueToText(v) : QString();
}

bool ProfileStore::writeLocked(Session& s, const QString& section, const QString& key,
                               const QString& value, bool save)
{
    loadNamesLocked(s);
    const QString group = storedSection(section);
    const QString name = storedKey(group, key);
    s.settings.setValue(group + QLatin1Char('/') + name, value);
    bumpGeneration();
    m_sections.insert(group.toLower(), group);
    m_keys[group.toLower()].insert(name.toLower(), name);
    if (!save)
        return true;
    s.settings.sync();
    return s.settings.status() == QSettings::NoError;
}

QString ProfileStore::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    bool found = false;
    const QString v = readLocked(s, section, key, &found);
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
    Session s(m_path);
    bool found = false;
    readLocked(s, section, key, &found);
    return found;
}

bool ProfileStore::removeKey(const QString& section, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    loadNamesLocked(s);
    const QString group = storedSection(section);
    const QString name = storedKey(group, key);
    s.settings.remove(group + QLatin1Char('/') + name);
    bumpGeneration();
    s.settings.sync();
    m_keys[group.toLower()].remove(name.toLower());
    return s.settings.status() == QSettings::NoError;
}

bool ProfileStore::removeSection(const QString& section)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    loadNamesLocked(s);
    const QString group = storedSection(section);
    s.settings.remove(group);
    bumpGeneration();
    s.settings.sync();
    m_sections.remove(group.toLower());
    m_keys.remove(group.toLower());
    return s.settings.status() == QSettings::NoError;
}

QStringList ProfileStore::sectionNames() const
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    QStringList out;
    for (const QString& g : s.settings.childGroups())
        out << unescapeName(g);
    return out;
}

QStringList ProfileStore::keyNames(const QString& section) const
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    loadNamesLocked(s);
    s.settings.beginGroup(storedSection(section));
    QStringList out;
    for (const QString& k : s.settings.childKeys())
        out << unescapeName(k);
    s.settings.endGroup();
    return out;
}

QString ProfileStore::updateString(const QString& section, const QString& key,
                                   const QString& defaultValue,
                                   const std::function<QString(const QString&)>& change)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    bool found = false;
    const QString old = readLocked(s, section, key, &found);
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

bool ProfileStore::batch(const std::function<void(Batch&)>& work)
{
    QMutexLocker lock(&m_mutex);
    Session s(m_path);
    Batch b(*this, s);
    work(b);
    if (!b.m_written)
        return true;
    s.settings.sync();
    return s.settings.status() == QSettings::NoError;
}

QString ProfileStore::Batch::readString(const QString& section, const QString& key,
                                        const QString& defaultValue) const
{
    bool found = false;
    const QString v = m_store.readLocked(m_session, section, key, &found);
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
    m_store.readLocked(m_session, section, key, &found);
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
    m_store.loadNamesLocked(m_session);
    m_session.settings.beginGroup(m_store.storedSection(section));
    QStringList out;
    for (const QString& k : m_session.settings.childKeys())
        out << unescapeName(k);
    m_session.settings.endGroup();
    return out;
}
