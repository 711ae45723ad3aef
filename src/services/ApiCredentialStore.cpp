/*
 * Keeps credentials in a memory cache backed by the secret service, with enciphered text in the
 * application profile as the fall-back. load() fills the cache from the profile, then asks the
 * secret service for each slot and moves profile values there while it answers. Reads use the
 * cache alone; writes go to whichever backend is in use. One failure of the service switches the
 * store to the profile until reset(). Values that cannot be read are collected during loading and
 * reported together at its end.
 */
#include "services/ApiCredentialStore.h"

#include "services/ApiProfileCipher.h"
#include "services/RegistrarName.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QFile>

#include <qt6keychain/keychain.h>

namespace {

constexpr char16_t kAlertSection[] = u"Alert Settings";
constexpr char16_t kSmtpPassword[] = u"SMTP Password";

/// A failure that means the secret service did not answer (as opposed to
/// "no such entry").
bool serviceFailed(QKeychain::Error error)
{
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

/// The profile holds enciphered secrets: only its owner may read it.
void restrictProfileFile(const ProfileStore& store)
{
    QFile::setPermissions(store.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString damagedMessage(const QStringList& keys)
{
    QStringList quoted;
    for (const QString& key : keys)
        quoted << QStringLiteral("\"%1\"").arg(key);
    if (quoted.size() == 1)
        return QStringLiteral("The saved value of %1 is damaged and cannot be read, so it counts "
                              "as not set. Enter it again to use it.")
            .arg(quoted.first());
    return QStringLiteral("The saved values of these credentials are damaged and cannot be "
                          "read, so they count as not set:\n\n%1\n\nEnter them again to use "
                          "them.")
        .arg(quoted.join(u'\n'));
}

} // namespace

ApiCredentialStore::ApiCredentialStore(QString service, QObject* parent)
    : QObject(parent), m_service(std::move(service))
{
}

ApiCredentialStore::~ApiCredentialStore() = default;

ApiCredentialStore& ApiCredentialStore::instance()
{
    static ApiCredentialStore* const store = [] {
        auto* created = new ApiCredentialStore(QStringLiteral("Kestrava")); // lives to the end
        // A worker may be the first to read: the store still belongs to the
        // user-interface thread, where its secret-service jobs run.
        if (const QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *store;
}

QList<CredentialSlot> ApiCredentialStore::knownSlots()
{
    QList<CredentialSlot> slots;
    for (const RegistrarInfo& row : RegistrarTable())
        for (const QString& key : row.credentialKeys)
            slots.append({QString::fromUtf16(kApiProfilesSection), key, false});
    // The last field, legacyPlain, is true only here: this password may still stand in the profile
    // in clear, and is then accepted as it is. For the registrar keys such text counts as damaged.
    slots.append({QString::fromUtf16(kAlertSection), QString::fromUtf16(kSmtpPassword), true});
    return slots;
}

QString ApiCredentialStore::cacheKey(const QString& section, const QString& key)
{
    // Lower case makes lookups ignore case. "SMTP Password" in "Alert Settings" becomes "alert
    // settings", a line break and "smtp password"; the break keeps the two parts apart.
    return section.toLower() + u'\n' + key.toLower();
}

QString ApiCredentialStore::entryName(const CredentialSlot& slot) const
{
    // The name under which the secret service keeps the entry. With another form, entries already
    // stored would no longer be found.
    return slot.section.toLower() + u'/' + slot.key.toLower();
}

void ApiCredentialStore::load(const QList<CredentialSlot>& slots)
{
    m_loaded = false;
    // Set before any job starts, because each finished read counts it down and the one that
    // reaches zero ends the load.
    m_pendingReads = static_cast<int>(slots.size());
    // With no slots no job would ever finish, so the end of the load is announced here.
    if (slots.isEmpty()) {
        m_loaded = true;
        Q_EMIT loaded();
        return;
    }
    for (const CredentialSlot& slot : slots) {
        // The profile form is cached first, so a value is there even before
        // the secret service answers.
        const QString profileValue = profileFormOrNote(slot);
        cache(slot, profileValue);
        encipherClearProfileForm(slot, profileValue);
        auto* job = new QKeychain::ReadPasswordJob(m_service, this);
        job->setAutoDelete(true);
        job->setKey(entryName(slot));
        // The slot is captured by copy, as the job finishes after this method has returned and the
        // caller's list may be gone.
        connect(job, &QKeychain::Job::finished, this,
                [this, slot](QKeychain::Job* done) { onRead(slot, done); });
        job->start();
    }
}

void ApiCredentialStore::onRead(const CredentialSlot& slot, QKeychain::Job* job)
{
    const QKeychain::Error error = job->error();
    if (serviceFailed(error)) {
        // Stays set for the reads that follow: if the first of three fails and the others succeed,
        // the backend remains the profile.
        m_keychainFailed = true;
        m_backend = Backend::Profile;
    } else if (!m_keychainFailed) {
        m_backend = Backend::Keychain;
    }
    if (error == QKeychain::NoError) {
        // The cast holds because load() connects this handler to read jobs only. The value
        // replaces the profile's in the cache even after another read has failed.
        cache(slot, static_cast<QKeychain::ReadPasswordJob*>(job)->textData());
        // The value in use is the secret service's: a damaged copy in the
        // profile is not worth a word.
        m_damaged.remove(cacheKey(slot.section, slot.key));
        // After a failure the profile copy stays, since the profile is then the backend in use.
        if (!m_keychainFailed)
            removeProfileForm(slot); // already moved
    } else if (error == QKeychain::EntryNotFound && !m_keychainFailed) {
        // The service answers but has no entry, so a readable profile value is moved there. A
        // damaged one counts as empty here and is left in the file.
        const QString old = readProfileForm(slot).value_or(QString());
        if (!old.isEmpty())
            writeToKeychain(slot, old);
    }
    readDone();
}

void ApiCredentialStore::readDone()
{
    // With three slots the count goes 3, 2, 1, 0, and only the third answer passes this line, in
    // whatever order the answers come.
    if (--m_pendingReads > 0)
        return;
    m_loaded = true;
    if (!m_damaged.isEmpty()) {
        // Not from inside the secret-service job that answered last.
        QMetaObject::invokeMethod(this, &ApiCredentialStore::tellDamaged, Qt::QueuedConnection);
    }
    Q_EMIT loaded();
}

QString ApiCredentialStore::profileFormOrNote(const CredentialSlot& slot)
{
    const std::optional<QString> value = readProfileForm(slot);
    if (value)
        return *value;
    // Only a value that is present but unreadable gets here; a missing one came back as an empty
    // text. One already reported is not noted again.
    const QString name = cacheKey(slot.section, slot.key);
    if (!m_toldDamaged.contains(name))
        m_damaged.insert(name, slot.key);
    return {};
}

void ApiCredentialStore::tellDamaged()
{
    // The call was queued, and setValue() or reset() may have emptied the list since.
    if (m_damaged.isEmpty())
        return;
    QStringList keys;
    for (auto it = m_damaged.cbegin(); it != m_damaged.cend(); ++it) {
        keys << it.value();
        // Remembered before the message is shown, so a later load does not report the same
        // credential again until reset() forgets it.
        m_toldDamaged.insert(it.key());
    }
    m_damaged.clear();
    keys.sort(Qt::CaseInsensitive);
    UiServices::prompter().showMessage(damagedMessage(keys), QString(), MessageButtons::Ok,
                                       MessageIcon::Warning);
}

bool ApiCredentialStore::isLoaded() const
{
    return m_loaded;
}

ApiCredentialStore::Backend ApiCredentialStore::backend() const
{
    return m_backend;
}

// Blank text removes the entry instead of storing it, so value() gives an empty text both for a
// cleared credential and for one never set.
void ApiCredentialStore::cache(const CredentialSlot& slot, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        m_values.remove(cacheKey(slot.section, slot.key));
    else
        m_values.insert(cacheKey(slot.section, slot.key), trimmed);
}

// Clears memory only; the profile and the secret service keep their values, and load() must run
// again to fill the cache.
void ApiCredentialStore::reset()
{
    QMutexLocker lock(&m_mutex);
    m_values.clear();
    m_damaged.clear();
    m_toldDamaged.clear();
    m_backend = Backend::Profile;
    m_keychainFailed = false;
    m_loaded = false;
}

QString ApiCredentialStore::value(const QString& section, const QString& key) const
{
    // Workers may read while the store's own thread updates the cache, hence the lock. Neither the
    // profile nor the secret service is asked, so the call does not wait for them.
    QMutexLocker lock(&m_mutex);
    return m_values.value(cacheKey(section, key));
}

bool ApiCredentialStore::setValue(const QString& section, const QString& key, const QString& text)
{
    // The legacyPlain flag matters only when a profile value is read, so false will do for a
    // write.
    const CredentialSlot slot{section, key, false};
    const QString trimmed = text.trimmed();
    // A value that the profile form could not give back is refused also
    // while the secret service answers: the profile is its fall-back.
    if (!ApiProfileValueProblem(trimmed).isEmpty())
        return false;
    m_damaged.remove(cacheKey(section, key)); // the user has given a new value
    if (m_backend == Backend::Keychain) {
        // Cached at once, while the write to the service finishes later. True therefore means
        // accepted, not yet stored; a later failure is handled in onWritten().
        cache(slot, trimmed);
        writeToKeychain(slot, trimmed);
        return !trimmed.isEmpty();
    }
    const bool stored = writeProfileForm(slot, trimmed);
    // writeProfileForm() also gives false for an empty text, so clearing is let through here. A
    // real text that could not be written leaves the old value in the cache.
    if (stored || trimmed.isEmpty())
        cache(slot, trimmed);
    return stored;
}

QString ApiCredentialStore::refusal(const QString& key, const QString& text)
{
    const QString problem = ApiProfileValueProblem(text.trimmed());
    if (problem.isEmpty())
        return {};
    return QStringLiteral("\"%1\" was not saved and keeps its previous value. %2")
        .arg(key, problem);
}

QString ApiCredentialStore::saveValue(const QString& section, const QString& key,
                                      const QString& text)
{
    if (QString refused = refusal(key, text); !refused.isEmpty())
        return refused;
    // setValue() gives false for a refusal, a clearing and a failed write. The first was handled
    // above and the second is let pass here, which leaves the failed write for the message below.
    if (setValue(section, key, text) || text.trimmed().isEmpty())
        return {};
    return QStringLiteral("\"%1\" was not saved and keeps its previous value: the settings "
                          "file could not be written.")
        .arg(key);
}

void ApiCredentialStore::writeToKeychain(const CredentialSlot& slot, const QString& text)
{
    // Without a parent: a write goes on when the store goes away first.
    QKeychain::Job* job = nullptr;
    // An empty text means the credential was cleared, so its entry is deleted instead of being
    // overwritten with nothing.
    if (text.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_service);
    } else {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(text);
        job = write;
    }
    job->setAutoDelete(true);
    job->setKey(entryName(slot));
    // With the store as context, the handler is not called once the store is gone, though the job
    // itself runs on.
    connect(job, &QKeychain::Job::finished, this,
            [this, slot, text](QKeychain::Job* done) { onWritten(slot, text, done); });
    job->start();
}

void ApiCredentialStore::onWritten(const CredentialSlot& slot, const QString& text,
                                   QKeychain::Job* job)
{
    if (!serviceFailed(job->error())) {
        // The profile copy goes only after the service has confirmed the write, so the value is
        // never missing from both. Deleting an entry that did not exist also counts as success.
        removeProfileForm(slot);
        return;
    }
    // The secret service stopped answering: keep the value in the profile.
    m_keychainFailed = true;
    m_backend = Backend::Profile;
    // For a cleared credential writeProfileForm() gives false, which is no failure here, so
    // listeners are still told that it went well.
    const bool ok = writeProfileForm(slot, text) || text.isEmpty();
    Q_EMIT writeFellBack(slot.key, ok);
}

// An empty text means that nothing is stored; no value at all means that something is stored but
// cannot be used. profileFormOrNote() relies on the difference to report damage.
std::optional<QString> ApiCredentialStore::readProfileForm(const CredentialSlot& slot)
{
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    const QString stored = store->readString(slot.section, slot.key);
    if (stored.isEmpty())
        return QString();
    if (IsEncipheredApiProfileText(stored))
        return ReadApiProfileText(stored);
    if (slot.legacyPlain)
        return stored.trimmed();
    return std::nullopt; // only the enciphered forms are ever written here
}

bool ApiCredentialStore::writeProfileForm(const CredentialSlot& slot, const QString& text)
{
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    const QString stored = EncodeApiProfileText(text);
    if (stored.isEmpty() && !text.isEmpty())
        return false; // refused: it would not read back
    const bool written = store->writeString(slot.section, slot.key, stored);
    restrictProfileFile(*store);
    // False for an empty stored form even when the write succeeded: the result says whether a
    // value is now held, not whether the file was written.
    return written && !stored.isEmpty();
}

void ApiCredentialStore::encipherClearProfileForm(const CredentialSlot& slot, const QString& value)
{
    // Whether or not a secret service ever answers, a value in clear must
    // not stay in the file, nor the file readable by others.
    if (!slot.legacyPlain || value.isEmpty())
        return;
    // Read again in its stored form, because the value passed in is already deciphered and no
    // longer shows whether the file held it in clear.
    const QString stored = ProfileRegistry::application()->readString(slot.section, slot.key);
    if (!IsEncipheredApiProfileText(stored))
        writeProfileForm(slot, value);
}

void ApiCredentialStore::removeProfileForm(const CredentialSlot& slot)
{
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    if (store->contains(slot.section, slot.key))
        store->removeKey(slot.section, slot.key);
}

QString GetApiProfileValue(const QString& key)
{
    // Gives an empty text for a key that is unknown, cleared or not loaded yet.
    return ApiCredentialStore::instance().value(QString::fromUtf16(kApiProfilesSection), key);
}

bool SetApiProfileValue(const QString& key, const QString& text)
{
    // False also when an empty text clears the value, so it does not by itself mean an error.
    return ApiCredentialStore::instance().setValue(QString::fromUtf16(kApiProfilesSection), key,
                                                   text);
}
