#pragma once

#include "domaindata/CBINDomainManagerData.h"

/// The class of the document's domain table.
class CDomainManagerData final : public CBINDomainManagerData
{
};
