#pragma once

#include <QString>

#include <memory>

class ProfileStore;

/// Display names for registrars, section "Registrar Alias" of the company
/// key: one value per registrar name as the data shows it.
class RegistrarAliases final
{
public:
    explicit RegistrarAliases(std::shared_ptr<ProfileStore> store);
    static RegistrarAliases current();

    /// The alias of `name` when one is set, else `name` itself.
    QString GetRegistrarAlias(const QString& name) const;
    void SetRegistrarAlias(const QString& name, const QString& alias);

private:
    std::shared_ptr<ProfileStore> m_store;
};
