/*
 * Queries resource records through libresolv and turns the answer section into DnsRecord values.
 * QueryDnsRecords opens a ResolverState for the one call, redirects it if a server is given, and
 * passes the received bytes to ParseDnsAnswer, which needs no resolver state of its own. readData
 * then picks the reader for the record's type and holds it to the end of that record's data. Names
 * may be compressed, so reading them also takes the whole message.
 */
#include "lookup/DnsRecords.h"

#include "lookup/DnsResolver.h"
#include "platform/Windows1252Codec.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kAnswerBufferSize = 65536;

/// The libresolv state of one query, closed when the scope ends.
class ResolverState final
{
public:
    ResolverState()
    {
        // res_ninit expects a zeroed structure on first use. m_open keeps the destructor from
        // closing a state that was never set up.
        std::memset(&m_state, 0, sizeof(m_state));
        m_open = ::res_ninit(&m_state) == 0;
    }
    ~ResolverState()
    {
        if (m_open)
            ::res_nclose(&m_state);
    }
    ResolverState(const ResolverState&) = delete;
    ResolverState& operator=(const ResolverState&) = delete;

    bool isOpen() const { return m_open; }
    res_state get() { return &m_state; }

    /// Asks only `target`'s server instead of the configured ones.
    bool useServer(const DnsRecordTarget& target)
    {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(target.port);
        const QByteArray text = target.server.toLatin1();
        if (::inet_pton(AF_INET, text.constData(), &peer.sin_addr) != 1)
            return false;
        // Overwrites what res_ninit loaded from the system configuration, so it must come after
        // the constructor. A count of 1 keeps the other configured servers out of the query.
        m_state.nsaddr_list[0] = peer;
        m_state.nscount = 1;
        return true;
    }

private:
    struct __res_state m_state;
    bool m_open = false;
};

/// The name at `at`, which must end inside `[at, limit)`; `used` is set to
/// the bytes it occupies there.
bool readName(const ns_msg& message, const unsigned char* at, const unsigned char* limit,
              QString& name, int& used)
{
    std::array<char, NS_MAXDNAME> buffer{};
    used = ::ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), at, buffer.data(),
                                buffer.size());
    // For a compressed name, used counts up to and including the pointer, not the text it leads
    // to, so this test concerns the bytes in the record alone.
    if (used < 0 || at + used > limit)
        return false;
    name = Windows1252Codec::decode(QByteArrayView(buffer.data()));
    return true;
}

bool readTexts(const unsigned char* at, const unsigned char* end, QStringList& texts)
{
    while (at < end) {
        const int length = *at++;
        // Each string is a length byte and its bytes: 3 a b c 2 d e gives "abc" and "de". A length
        // beyond the remaining data fails the record.
        if (end - at < length)
            return false;
        texts.append(
            Windows1252Codec::decode(QByteArrayView(reinterpret_cast<const char*>(at), length)));
        at += length;
    }
    return true;
}

bool readSoa(const ns_msg& message, const unsigned char* at, const unsigned char* end,
             DnsRecord& record)
{
    int used = 0;
    if (!readName(message, at, end, record.target, used))
        return false;
    at += used;
    if (!readName(message, at, end, record.admin, used))
        return false;
    at += used;
    // The two names vary in length; after them come five 32-bit numbers, 20 bytes, read at offsets
    // 0 to 16.
    if (end - at < 20)
        return false;
    record.serial = ns_get32(at);
    record.refresh = ns_get32(at + 4);
    record.retry = ns_get32(at + 8);
    record.expire = ns_get32(at + 12);
    record.minimum = ns_get32(at + 16);
    return true;
}

/// Reads the type-specific data; false when it does not fit its length.
bool readData(const ns_msg& message, const ns_rr& rr, DnsRecord& record)
{
    const unsigned char* at = ns_rr_rdata(rr);
    const unsigned char* end = at + ns_rr_rdlen(rr);
    int used = 0;
    switch (record.type) {
    case DnsRecordType::kA: {
        if (ns_rr_rdlen(rr) != 4)
            return false;
        std::array<char, INET_ADDRSTRLEN> text{};
        if (!::inet_ntop(AF_INET, at, text.data(), text.size()))
            return false;
        record.address = QString::fromLatin1(text.data());
        return true;
    }
    case DnsRecordType::kNs:
    case DnsRecordType::kCname:
        return readName(message, at, end, record.target, used);
    case DnsRecordType::kMx:
        // Two bytes of preference and at least one for the name, since even the root name takes
        // its zero byte.
        if (ns_rr_rdlen(rr) < 3)
            return false;
        record.preference = ns_get16(at);
        return readName(message, at + 2, end, record.target, used);
    case DnsRecordType::kTxt:
        return readTexts(at, end, record.texts);
    case DnsRecordType::kSoa:
        return readSoa(message, at, end, record);
    default:
        return true; // kept with its header fields only
    }
}

} // namespace

bool ParseDnsAnswer(QByteArrayView message, std::vector<DnsRecord>& records)
{
    ns_msg parsed;
    if (::ns_initparse(reinterpret_cast<const unsigned char*>(message.data()), int(message.size()),
                       &parsed) != 0)
        return false;
    const int count = ns_msg_count(parsed, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr rr;
        if (::ns_parserr(&parsed, ns_s_an, i, &rr) != 0)
            return false;
        DnsRecord record;
        record.owner = Windows1252Codec::decode(QByteArrayView(ns_rr_name(rr)));
        record.type = ns_rr_type(rr);
        record.ttl = ns_rr_ttl(rr);
        // Appending comes after readData so that a half-filled record never reaches the caller.
        if (!readData(parsed, rr, record))
            return false;
        records.push_back(std::move(record));
    }
    return true;
}

int DnsResponseCode(QByteArrayView message)
{
    if (message.size() < NS_HFIXEDSZ)
        return -1;
    // The code is the low four bits of the second flags byte: 0x83 gives 3. Codes run from 0 to
    // 15, so -1 cannot be mistaken for one.
    return static_cast<unsigned char>(message[3]) & 0x0F;
}

int QueryDnsRecords(const QString& name, quint16 type, std::vector<DnsRecord>& records,
                    const DnsRecordTarget& target)
{
    ResolverState state;
    if (!state.isOpen() || (!target.server.isEmpty() && !state.useServer(target)))
        return -1;
    const QByteArray wireName = Windows1252Codec::encode(DnsQueryName(name));
    if (wireName.isEmpty())
        return -1;
    std::vector<unsigned char> answer(kAnswerBufferSize);
    const int length = ::res_nquery(state.get(), wireName.constData(), ns_c_in, type, answer.data(),
                                    int(answer.size()));
    // res_nquery also returns a negative length for a reply without answers or with an error code,
    // and leaves the reason in the state. A reason of 0 becomes NO_RECOVERY because 0 means
    // success to the caller.
    if (length < 0)
        return state.get()->res_h_errno != 0 ? state.get()->res_h_errno : NO_RECOVERY;
    // A truncated answer may report more bytes than the buffer holds.
    const int kept = std::min(length, int(answer.size()));
    ParseDnsAnswer(QByteArrayView(reinterpret_cast<const char*>(answer.data()), kept), records);
    return 0;
}
