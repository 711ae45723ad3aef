#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CBINDomainManagerData;
class ProfileStore;

/// What the domain list shows for a row: its state (from which the view
/// picks the row's image and colours) and the display text of a cell. Rows
/// are addressed by their position in the table's current view.
///
/// Both run for every painted cell: the three settings they read are kept
/// until anything is written through the settings store.
class DomainRowDisplay final
{
public:
    /// The state codes; a write-protected row has the code one higher,
    /// except `WriteProtected` and `None`.
    enum DomainRowState
    {
        None = -1,
        RegistryExpiry = 0,
        Stale = 2,
        Available = 4,
        Edited = 6,
        WriteProtected = 8,
        RegistrarExpiry = 9,
        StatusAlert = 11,
        /// The last whois lookup failed (with or without write protection).
        LookupFailed = 13,
    };

    /// `registrarAlias` gives the display name of a registrar (the name
    /// itself when left empty).
    explicit DomainRowDisplay(std::function<QString(const QString&)> registrarAlias = {});
    void setRegistrarAlias(std::function<QString(const QString&)> alias)
    {
        m_registrarAlias = std::move(alias);
    }

    /// The state of the row at the view position; only the column "#" has
    /// one, any other column and a position outside the view give -1.
    int GetRowState(const CBINDomainManagerData& table, int viewIndex, const QString& column) const;
    /// The display text of a cell; false (text untouched) for a position
    /// outside the view. An empty "tld" cell is filled from the domain
    /// name, and `modified` is then set.
    bool GetCellDisplayText(CBINDomainManagerData& table, int viewIndex, const QString& column,
                            QString& text, bool* modified = nullptr) const;

private:
    struct Settings
    {
        const ProfileStore* store = nullptr;
        quint64 generation = ~quint64(0);
        int highlightDays = 30;
        bool registrarExpiryToo = true;
        QStringList statusTokens;
    };
    const Settings& settings() const;
    int rowOf(const CBINDomainManagerData& table, int viewIndex) const;

    std::function<QString(const QString&)> m_registrarAlias;
    mutable Settings m_settings;
};
