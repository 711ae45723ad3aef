#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The ASCII form of internationalised domain names: each label with
// characters outside ASCII becomes "xn--" and its Punycode (RFC 3492).
// Only encoding exists; nothing turns an ASCII form back.

/// Result of PunycodeEncode, numbered as in RFC 3492's sample code.
enum class PunycodeStatus
{
    Success = 0,
    BigOutput = 2, ///< the output capacity is too small
    Overflow = 3,  ///< the input needs wider integers
};

/// The ASCII form of a domain name. Empty labels (doubled, leading and
/// trailing dots) are dropped; a label with characters outside ASCII is
/// lower-cased, brought to NFC and encoded. Returns true when at least one
/// label had such characters.
bool EncodeIdnDomain(const QString& name, QString& output);

/// "xn--" and the Punycode form of a label with characters outside ASCII
/// (after lower-casing and NFC), or the label itself. A label that cannot be
/// encoded is kept as typed, so that the query fails visibly. Returns true
/// when the label had characters outside ASCII.
bool EncodeIdnLabel(const QString& label, QString& output);

/// RFC 3492 section 6.3 with base 36, tmin 1, tmax 26, skew 38, damp 700,
/// initial bias 72 and initial n 128. `caseFlags` (may be null) holds one
/// flag per code point: set writes that basic code point, or the last digit
/// of that non-basic one, in upper case; clear writes lower case. Without
/// flags basic code points are copied as they are. `outputLength` holds the
/// capacity of `output` on entry and the count written on success.
PunycodeStatus PunycodeEncode(std::size_t inputLength, const char32_t* input,
                              const unsigned char* caseFlags, std::size_t* outputLength,
                              char* output);

/// The bias adaptation of RFC 3492 section 6.1.
std::uint32_t PunycodeAdapt(std::uint32_t delta, std::uint32_t numPoints, bool firstTime);
