// Replies per second of two JavaScript whois parsers from npm on the sample
// whois replies that whois_parse_bench stores: "whois-json" (splits each
// line at its label, no other fields) and "whoiser" (its parseDomainWhois,
// which also maps labels to common field names). Not part of the build or of
// CI; run it beside the C++ benchmark to compare on the same machine:
//
//   mkdir -p /tmp/peer && (cd /tmp/peer && npm install --ignore-scripts whois-json whoiser)
//   NODE_PATH=/tmp/peer/node_modules node bench/peer/whois_peer_bench.js
//
// Prints the median of several rounds of each.

'use strict'

const fs = require('fs')
const path = require('path')
const parseRawData = require('whois-json/parse-raw-data.js')
const { parseDomainWhois } = require('whoiser/src/parsers.js')

const root = path.join(__dirname, '..', '..', 'tests', 'data', 'whois')

function samples(dir, out) {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) =>
        a.name < b.name ? -1 : 1)) {
        const full = path.join(dir, entry.name)
        if (entry.isDirectory()) samples(full, out)
        else if (entry.name.endsWith('.txt')) {
            // The folder below the server is the TLD where there is one.
            const parts = path.relative(root, full).split(path.sep)
            const tld = parts.length > 2 ? parts[1] : 'com'
            out.push({ domain: 'sample.' + tld, text: fs.readFileSync(full, 'utf8') })
        }
    }
    return out
}

const replies = samples(root, [])
let sink = 0

function measure(name, parse) {
    const pass = () => {
        for (const r of replies) sink += Object.keys(parse(r)).length
    }
    for (let i = 0; i < 20; ++i) pass() // warm up the JIT
    const rounds = []
    for (let round = 0; round < 7; ++round) {
        let passes = 0
        const start = process.hrtime.bigint()
        let elapsed = 0
        while (elapsed < 1e9) {
            pass()
            ++passes
            elapsed = Number(process.hrtime.bigint() - start)
        }
        rounds.push((passes * replies.length) / (elapsed / 1e9))
    }
    rounds.sort((a, b) => a - b)
    console.log(`${name}: median ${rounds[rounds.length >> 1].toFixed(0)} replies/s ` +
        `(rounds ${rounds.map((r) => r.toFixed(0)).join(' ')})`)
}

console.log(`replies ${replies.length}`)
measure('whois-json parseRawData', (r) => parseRawData(r.text))
measure('whoiser parseDomainWhois', (r) => parseDomainWhois(r.domain, r.text))
if (sink === 0) console.log('no fields parsed')
