/*
 * Reads and writes registrar aliases in one section of a ProfileStore, falling back to the
 * registrar's own name.
 */
#include "lookup/RegistrarAliases.h"

#include "lookup/CompanyProfileStore.h"
#include "platform/ProfileStore.h"

namespace {
const QString kSection = QStringLiteral("Registrar Alias");
}

RegistrarAliases::RegistrarAliases(std::shared_ptr<ProfileStore> store) : m_store(std::move(store))
{
}

RegistrarAliases RegistrarAliases::current()
{
    return RegistrarAliases(CurrentCompanyStore());
}

QString RegistrarAliases::GetRegistrarAlias(const QString& name) const
{
    if (name.isEmpty())
        return name;
    const QString alias = m_store->readString(kSection, name);
    // An empty value counts as no alias, so storing an empty alias brings the registrar's own name
    // back.
    return alias.isEmpty() ? name : alias;
}

void RegistrarAliases::SetRegistrarAlias(const QString& name, const QString& alias)
{
    if (!name.isEmpty())
        m_store->writeString(kSection, name, alias);
}
