#pragma once

#include <memory>

class ProfileStore;

/// The store of the company key under the current whois profile name: the
/// one that holds the whois server setup.
///
/// Looking the store up in the profile registry lists folders; this keeps
/// the last answer and asks again only when the settings root or the whois
/// profile name changed, so lookups on every dispatch stay cheap.
std::shared_ptr<ProfileStore> CurrentCompanyStore();
