#!/usr/bin/env python3
"""Writes resources/sounds/notification.wav: the short two-note chime a push plays when it arrives while the app
is in front (16-bit mono PCM at 24 kHz, written by Python's wave module). Run it again after changing it here.
"""
import math
import os
import struct
import wave

RATE = 24000
# (frequency in Hz, start in seconds, length in seconds) of each note; each fades out as a struck bell does.
NOTES = [(1046.5, 0.0, 0.35), (1318.5, 0.12, 0.45)]
LENGTH = 0.6
VOLUME = 0.35


def sample(t):
    value = 0.0
    for frequency, start, length in NOTES:
        local = t - start
        if 0 <= local < length:
            attack = min(1.0, local / 0.005)
            value += attack * math.exp(-local * 7) * math.sin(2 * math.pi * frequency * local)
    return value


def main():
    out = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sounds", "notification.wav")
    frames = bytearray()
    for i in range(int(RATE * LENGTH)):
        value = max(-1.0, min(1.0, VOLUME * sample(i / RATE)))
        frames += struct.pack("<h", int(value * 32767))
    with wave.open(out, "wb") as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(RATE)
        sound.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
