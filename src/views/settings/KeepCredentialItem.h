#pragma once

class PropertyGridItem;
class QString;

/// Saves a password or key typed into a settings grid through the credential
/// store. When it is not kept, tells the user why under `caption` and puts
/// the kept value back in the grid, so a lost value never looks saved.
void KeepCredentialItem(PropertyGridItem& item, const QString& section, const QString& key,
                        const QString& caption);
