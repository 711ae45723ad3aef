// Replies per second of two JavaScript whois parsers from npm on the sample
// whois replies that whois_parse_bench stores: "whois-json" (splits each
// line at its label, no other fields) and "whoiser" (its parseDomainWhois,
// which also maps labels to common field names). Not part of the build or of
// CI; run it beside the C++ benchmark to compare on the same machine:
//
//   mkdir -p /tmp/peer && (cd /tmp/peer && npm install --ignore-scripts whois-json whoiser)
//   NODE_PATH=/tmp/peer/node_modules node bench/peer/whois_peer_bench.js
//
// Prints, for each parser, the median of several rounds in each of three
// processes of its own, and takes the fastest process's as the parser's
// figure. A process on this kind of machine can settle at a slower speed
// for most of its life: whoiser's at about three fifths of the other,
// after whois-json in the same process about every other time. The C++
// benchmark does it too, less often, so compare with the fastest of three
// runs of it as well:
//
//   for i in 1 2 3; do build/release/bench/whois_parse_bench --benchmark_filter=BM_Store; done

'use strict'

const { execFileSync } = require('child_process')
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

/// The median replies per second of several timed rounds, and the rounds.
function measure(parse) {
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
    return { median: rounds[rounds.length >> 1], rounds }
}

const parsers = {
    'whois-json parseRawData': (r) => parseRawData(r.text),
    'whoiser parseDomainWhois': (r) => parseDomainWhois(r.domain, r.text),
}
const kProcesses = 3

const only = process.argv[2]
if (only) {
    // One process's figure, for the parent.
    if (!parsers[only])
        throw new Error(`no parser "${only}": one of ${Object.keys(parsers).join(', ')}`)
    const result = measure(parsers[only])
    if (sink === 0) throw new Error('no fields parsed')
    console.log(JSON.stringify(result))
} else {
    console.log(`replies ${replies.length}`)
    for (const name of Object.keys(parsers)) {
        const runs = []
        for (let i = 0; i < kProcesses; ++i)
            runs.push(JSON.parse(execFileSync(process.execPath, [__filename, name])))
        runs.sort((a, b) => b.median - a.median)
        const best = runs[0]
        console.log(`${name}: median ${best.median.toFixed(0)} replies/s ` +
            `(rounds ${best.rounds.map((r) => r.toFixed(0)).join(' ')}; ` +
            `process medians ${runs.map((r) => r.median.toFixed(0)).join(' ')})`)
    }
}
