// Fontconfig, Pango and GLib keep process-wide caches that live until exit; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libpangocairo\nleak:libcairo\n"
         "leak:libharfbuzz\nleak:libglib\nleak:libgobject\nleak:libfreetype\n";
}
