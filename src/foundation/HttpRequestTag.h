#pragma once

#include <QString>

/// The text that travels with an HTTP request and its completion notice: two
/// keys joined by "::::". The owner routes the result by the keys.
class HttpRequestTag final
{
public:
    /// The tag of a request started with two keys: "key1::::key2" when both
    /// are non-empty, the one non-empty key otherwise, the URL when both are
    /// empty.
    static QString join(const QString& key1, const QString& key2, const QString& url);
    /// Splits at the first "::::"; both keys are empty when the tag has none.
    static HttpRequestTag split(const QString& tag);

    QString key1;
    QString key2;
};
