#pragma once

#include <QString>

/// The product's title as shown in captions and notices (a built-in text).
QString ProductTitle();
