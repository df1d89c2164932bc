#!/usr/bin/env python3
"""Fills the phonetic column of words.txt from espeak-ng (British English).

words.txt holds one word a line, fields separated by '|':
  word | phonetic codes | explanation | example | translation [| picture]
The phonetic codes are those of the player's built-in phonetic font (see
docs/fonts.md): ';' primary stress, ',' secondary stress, ':' length, '@' for
schwa, 'A' for ae, 'I' for the short i, and so on. espeak-ng places stress
marks before the stressed vowel; they are moved before the syllable's onset,
as dictionaries print them.

  update-phonetics.py [words.txt]
"""
import subprocess
import sys

CODES = {
    'ˈ': ';', 'ˌ': ',', 'ː': ':', 'ə': '@', 'æ': 'A', 'ɑ': 'B', 'ɔ': 'C', 'ð': 'D',
    'ɛ': 'E', 'ɜ': 'F', 'ɪ': 'I', 'ŋ': 'N', 'ɒ': 'O', 'ɹ': 'r', 'ʃ': 'S', 'θ': 'T',
    'ʊ': 'U', 'ʌ': 'V', 'ʒ': 'Z', 'ɡ': 'g', 'ᵻ': 'I', 'ɐ': '@', 'ʔ': '?', 'ɾ': 't',
}
VOWELS = set('aeiouAOUIEVB@CF')
ONSETS = {
    'pl', 'pr', 'bl', 'br', 'tr', 'dr', 'kl', 'kr', 'gl', 'gr', 'fl', 'fr', 'Tr', 'Sr', 'sp', 'st',
    'sk', 'sm', 'sn', 'sl', 'sw', 'tw', 'dw', 'kw', 'spr', 'str', 'skr', 'spl', 'skw', 'tS', 'dZ',
}
for c in 'pbtdkgmnfvshl':
    ONSETS.add(c + 'j')


def to_codes(ipa):
    out = []
    i = 0
    while i < len(ipa):
        ch = ipa[i]
        if ch == 'a':
            # espeak's "a" alone is the vowel of "cat"; in "aI" and "aU" it is a.
            nxt = ipa[i + 1] if i + 1 < len(ipa) else ''
            out.append('a' if nxt in ('ɪ', 'ʊ') else 'A')
        elif ch in CODES:
            out.append(CODES[ch])
        elif ch.isascii() and (ch.isalpha() or ch in '-'):
            out.append(ch)
        else:
            raise ValueError('no code for %r in %r' % (ch, ipa))
        i += 1
    return move_stress(''.join(out))


def legal_onset(cluster):
    return len(cluster) == 1 and cluster != 'N' or cluster in ONSETS


def move_stress(codes):
    s = list(codes)
    i = 0
    while i < len(s):
        if s[i] in ';,':
            mark = s.pop(i)
            j = i
            while j > 0 and s[j - 1] not in VOWELS and s[j - 1] not in ';,:':
                j -= 1
            cluster = ''.join(s[j:i])
            k = j
            while k < i and not legal_onset(''.join(s[k:i])):
                k += 1
            s.insert(k, mark)
            i += 1
        i += 1
    return ''.join(s)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else 'words.txt'
    lines = open(path, encoding='utf-8').read().splitlines()
    words = [l.split('|')[0] for l in lines]
    ipa = subprocess.run(['espeak-ng', '-v', 'en-gb', '-q', '--ipa', '--sep= '],
                         input='\n'.join(words), capture_output=True, text=True, check=True).stdout.split('\n')
    ipa = [x.strip().replace(' ', '') for x in ipa if x.strip()]
    if len(ipa) != len(lines):
        raise SystemExit('espeak-ng gave %d lines for %d words' % (len(ipa), len(lines)))
    out = []
    for line, sound in zip(lines, ipa):
        f = line.split('|')
        f[1] = to_codes(sound)
        out.append('|'.join(f))
    open(path, 'w', encoding='utf-8').write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
