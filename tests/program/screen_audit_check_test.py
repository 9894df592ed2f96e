#!/usr/bin/env python3
"""The tour's own checks (scripts/screens), over made-up runs: a stop of the list the run did not reach, a stop it
pictured that the list does not hold, a finding the allowlist does not hold, an entry that matched nothing, and an
entry written for another finding on the same element each fail the run; a run that meets its lists passes; and an
app that has not said its service address ends the tour with a message that says so."""
import importlib.machinery
import os
import tempfile
import types
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader = importlib.machinery.SourceFileLoader("screens", os.path.join(ROOT, "scripts", "screens"))
screens = types.ModuleType("screens")
screens.__file__ = loader.path
loader.exec_module(screens)

LISTED = {"restaurant menu": ["menu", "menu-description"], "search": ["search-idle"]}
PARTS = ["restaurant menu", "search"]


def finding(kind, element, reason, lowered=False):
    return {"kind": kind, "element": element, "reason": reason, "lowered": lowered,
            "frame": {"x": 10, "y": 20, "width": 30, "height": 40}}


CHAT_CHOSEN = finding("contrast", '"Chat"', "contrast 4.16:1 of #D0330D on #FDE4DC, under 4.5:1 for normal text")
CHAT_UNCHOSEN = "contrast 2.79:1 of #747479 on #C8C8CB, under 4.5:1 for normal text"


class StopChecks(unittest.TestCase):
    def test_each_stop_of_the_parts_run_is_reached_once_and_listed(self):
        everything = [("restaurant menu", "menu", True), ("restaurant menu", "menu-description", True)]
        cases = [
            ("every listed stop reached", ["restaurant menu"], everything, []),
            ("a stop the lazy list let go", ["restaurant menu"], everything[:1],
             ["not reached: restaurant menu | menu-description"]),
            ("a stop pictured but not listed", ["restaurant menu"], everything + [("restaurant menu", "menu-x", True)],
             ["pictured but not listed: restaurant menu | menu-x"]),
            ("a stop pictured twice", ["restaurant menu"], everything + everything[1:],
             ["pictured twice: restaurant menu | menu-description"]),
            ("a part another shard runs", ["restaurant menu"], everything, []),
            ("a part that pictured nothing", ["restaurant menu", "search"], everything, ["not reached: search | search-idle"]),
        ]
        for name, ran, reached, faults in cases:
            with self.subTest(name):
                self.assertEqual(screens.stop_faults(LISTED, ran, reached, PARTS), faults)

    def test_a_listed_part_the_tour_does_not_have_fails(self):
        self.assertEqual(screens.stop_faults(dict(LISTED, **{"gone part": ["old"]}), [], [], PARTS),
                         ["listed for no part of the tour: gone part"])


class AllowlistChecks(unittest.TestCase):
    def entry(self, stop, found, why="as the design gives it"):
        return {screens.finding_key(stop, found): why}

    def test_every_finding_is_allowed_and_every_entry_matches_one(self):
        small = finding("hit region", "menu.search", "its tappable area is 18 x 18 pt, under 44 x 44")
        reached = [("restaurant menu", "menu", True), ("restaurant menu", "menu-description", False)]
        cases = [
            ("a finding and its entry", self.entry("menu", small), [("menu", [small])], []),
            ("a finding with no entry", {}, [("menu", [small])], ["not allowed: " + screens.audit_line("menu", small)]),
            ("an entry that matched nothing", self.entry("menu", small), [("menu", [])],
             ["listed but no longer found: " + " | ".join(screens.finding_key("menu", small))]),
            ("an entry for another stop of the list that ran elsewhere", self.entry("search-idle", small),
             [("menu", [])], []),
            ("an entry for a stop not in the list", self.entry("menu-gone", small), [("menu", [])],
             ["listed for no stop of the tour: " + " | ".join(screens.finding_key("menu-gone", small))]),
            ("an entry for a stop reached but not audited", self.entry("menu-description", small), [("menu", [])],
             ["listed for a stop that is not audited: "
              + " | ".join(screens.finding_key("menu-description", small))]),
            ("a finding an outer control answers", {}, [("menu", [dict(small, lowered=True)])], []),
        ]
        for name, allowed, audited, faults in cases:
            with self.subTest(name):
                self.assertEqual(screens.allowlist_faults(allowed, audited, reached, LISTED), faults)

    def test_an_entry_for_one_finding_does_not_hide_another_on_the_same_element(self):
        written_for = finding("contrast", '"Chat"', CHAT_UNCHOSEN)
        allowed = self.entry("menu", written_for, "an unchosen tab is grey, as the design gives it")
        faults = screens.allowlist_faults(allowed, [("menu", [CHAT_CHOSEN])], [("restaurant menu", "menu", True)],
                                          LISTED)
        self.assertEqual(faults, ["not allowed: " + screens.audit_line("menu", CHAT_CHOSEN),
                                  "listed but no longer found: " + " | ".join(screens.finding_key("menu", written_for))])

    def test_the_allowlist_reads_five_fields_a_line(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as written:
            written.write("# why each may stay\n\nmenu | contrast | \"Chat\" | " + CHAT_UNCHOSEN + " | grey, by design\n")
        try:
            self.assertEqual(screens.read_allowlist(written.name),
                             {("menu", "contrast", '"Chat"', CHAT_UNCHOSEN): "grey, by design"})
            with open(written.name, "a") as more:
                more.write("menu | contrast | \"Chat\" | grey, by design\n")
            with self.assertRaises(SystemExit) as refused:
                screens.read_allowlist(written.name)
            self.assertIn(":4: want \"stop | kind | element | finding | why\"", str(refused.exception))
        finally:
            os.unlink(written.name)


class ServiceAddress(unittest.TestCase):
    def test_an_app_that_has_not_said_its_address_ends_the_tour_saying_so(self):
        class Silent(screens.App):
            def __init__(self, log):
                self.errors = log
                self.service = None
                self.asked = []

            def send(self, **command):
                self.asked.append(command["command"])
                return {"ok": True}

        with tempfile.NamedTemporaryFile("w+", suffix=".log") as log:
            log.write("yumbora: starting\n")
            log.flush()
            app = Silent(log)
            with self.assertRaises(SystemExit) as ended:
                app.service_url()
            self.assertIn("has not said its service address", str(ended.exception))
            self.assertIn("yumbora: starting", str(ended.exception))
            self.assertEqual(app.asked, ["find"], "it asks the app once, for nothing that waits")
            log.write("yumbora: embedded service on http://127.0.0.1:4100\n")
            log.flush()
            self.assertEqual(app.service_url(), "http://127.0.0.1:4100")


if __name__ == "__main__":
    unittest.main()
