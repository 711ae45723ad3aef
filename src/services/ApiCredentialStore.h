#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace QKeychain {
class Job;
}

/// One secret of the store and the profile value that holds it when no
/// secret service answers.
struct CredentialSlot
{
    QString section;
    QString key;
    /// The profile value was once kept in clear; such a value is read too,
    /// and moved away from the profile like an enciphered one.
    bool legacyPlain = false;
};

/// The credentials of the registrar accounts and the SMTP password.
///
/// They live in the desktop's secret service. A cache in memory is filled
/// once at start-up and written through, so worker threads only ever read
/// the cache. Until the secret service has answered, and for good when it
/// does not answer, values are kept in the profile in enciphered form (the
/// file is made readable by its owner only). Values found there while the
/// secret service answers are moved into it.
///
/// A profile value that is not exactly what the store writes (damaged by
/// hand or on disk) reads as not set: once every read of a `load` has
/// answered, the user is told which credentials those are, each only once.
class ApiCredentialStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApiCredentialStore)

public:
    enum class Backend
    {
        Profile,
        Keychain,
    };

    /// `service` names the program's entries in the secret service.
    explicit ApiCredentialStore(QString service, QObject* parent = nullptr);
    ~ApiCredentialStore() override;

    /// The store of the process (created on first use, on the calling thread,
    /// which must be the user-interface thread).
    static ApiCredentialStore& instance();
    /// Every credential key of the registrar table and the SMTP password.
    static QList<CredentialSlot> knownSlots();

    /// Reads the slots from the secret service into the cache; emits
    /// `loaded` once every read has answered. User-interface thread.
    void load(const QList<CredentialSlot>& slots);
    bool isLoaded() const;
    Backend backend() const;

    /// The cached value, trimmed; empty when not set. Any thread.
    QString value(const QString& section, const QString& key) const;
    /// Sets the cached value and writes it through (an empty text removes
    /// it). True when a non-empty value was taken; false, with nothing
    /// changed, for a value that could not be kept exactly (`refusal`).
    /// User-interface thread.
    bool setValue(const QString& section, const QString& key, const QString& text);
    /// The message for the user when `setValue` would refuse the text;
    /// empty when it takes it.
    static QString refusal(const QString& key, const QString& text);
    /// Sets the value as `setValue` does and says why it was not kept: the
    /// refusal, or that the settings file could not be written; empty when
    /// it was kept (or cleared).
    QString saveValue(const QString& section, const QString& key, const QString& text);
    /// Forgets every cached value and goes back to the profile form until the
    /// next `load` (the settings root changed).
    void reset();

Q_SIGNALS:
    void loaded();
    /// A value could not be written to the secret service and went to the
    /// profile instead, or could not be written at all (`ok` false).
    void writeFellBack(const QString& key, bool ok);

private:
    static QString cacheKey(const QString& section, const QString& key);
    QString entryName(const CredentialSlot& slot) const;
    void onRead(const CredentialSlot& slot, QKeychain::Job* job);
    void writeToKeychain(const CredentialSlot& slot, const QString& text);
    void onWritten(const CredentialSlot& slot, const QString& text, QKeychain::Job* job);
    void readDone();
    void cache(const CredentialSlot& slot, const QString& text);
    /// The value of the slot's profile form; empty when none; nothing when
    /// the stored text is damaged.
    static std::optional<QString> readProfileForm(const CredentialSlot& slot);
    /// `readProfileForm`, noting a damaged value for `tellDamaged`; empty
    /// when none or damaged.
    QString profileFormOrNote(const CredentialSlot& slot);
    /// Names the noted damaged credentials to the user in one message.
    void tellDamaged();
    /// Writes the enciphered profile form; false when it could not be stored.
    static bool writeProfileForm(const CredentialSlot& slot, const QString& text);
    static void removeProfileForm(const CredentialSlot& slot);
    /// Re-stores a value found in clear in the enciphered form at once.
    static void encipherClearProfileForm(const CredentialSlot& slot, const QString& value);

    const QString m_service;
    mutable QMutex m_mutex; // guards m_values
    QHash<QString, QString> m_values;
    // User-interface thread only.
    QHash<QString, QString> m_damaged; // cache key -> key, not yet told
    QSet<QString> m_toldDamaged;       // cache keys
    Backend m_backend = Backend::Profile;
    bool m_keychainFailed = false;
    int m_pendingReads = 0;
    bool m_loaded = false;
};

/// "API Profiles"/key of the store of the process.
QString GetApiProfileValue(const QString& key);
/// Stores "API Profiles"/key; true when a non-empty value was stored.
bool SetApiProfileValue(const QString& key, const QString& text);
