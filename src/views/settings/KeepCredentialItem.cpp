/*
 * Hands an edited credential to the store and uses the text it returns to decide whether the grid
 * row must be reset.
 */
#include "views/settings/KeepCredentialItem.h"

#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "services/ApiCredentialStore.h"
#include "uikit/propertygrid/PropertyGridItem.h"

void KeepCredentialItem(PropertyGridItem& item, const QString& section, const QString& key,
                        const QString& caption)
{
    ApiCredentialStore& store = ApiCredentialStore::instance();
    const QString reason = store.saveValue(section, key, item.value());
    if (reason.isEmpty())
        return;
    UiServices::prompter().showMessage(reason, caption, MessageButtons::Ok, MessageIcon::Warning);
    // Read after the failed save, so the row shows what the store holds.
    item.setValue(store.value(section, key));
}
