// Message boxes and file requesters of the GTK backend. Both are modal and run
// their own loop in which the program's timers keep counting.
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "chosenpath.h"
#include "gtkbackend.h"
#include "platform/files.h"

namespace plat {

namespace {

enum boxbuttons { BOX_OK, BOX_OKCANCEL, BOX_YESNOCANCEL };

// A button label in the desktop's language: GTK's own translation, the one
// its stock dialogs show (GTK binds its domain when it starts).
const char* gtklabel(const char* label) { return g_dgettext("gtk30", label); }

// An icon of BOX_WARNING gives a warning box and any other value an information box. The buttons
// are added by hand with GTK's translated labels, and the answer is GTK's response id; closing the
// box from its frame gives a response that matches no button.
int runbox(const std::string& text, int icon, boxbuttons buttons) {
    GtkMessageType type = icon == BOX_WARNING ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
    // The text goes through "%s", so a "%" in it is shown rather than read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(gtkb::dialogparent(), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s",
                                               utf8oftext(text).c_str());
    // GTK 3 shows no icon by itself any more; the box should show which kind it is.
    GtkWidget* image = gtk_image_new_from_icon_name(icon == BOX_WARNING ? "dialog-warning" : "dialog-information",
                                                    GTK_ICON_SIZE_DIALOG);
    // gtk_message_dialog_set_image is deprecated in GTK 3; these macros silence its warning.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);
    // The buttons in the order the box names them; the first one answers Enter.
    GtkDialog* d = GTK_DIALOG(dialog);
    if (buttons == BOX_YESNOCANCEL) {
        gtk_dialog_add_button(d, gtklabel("_Yes"), GTK_RESPONSE_YES);
        gtk_dialog_add_button(d, gtklabel("_No"), GTK_RESPONSE_NO);
        gtk_dialog_add_button(d, gtklabel("_Cancel"), GTK_RESPONSE_CANCEL);
        gtk_dialog_set_default_response(d, GTK_RESPONSE_YES);
    } else {
        gtk_dialog_add_button(d, gtklabel("_OK"), GTK_RESPONSE_OK);
        if (buttons == BOX_OKCANCEL) gtk_dialog_add_button(d, gtklabel("_Cancel"), GTK_RESPONSE_CANCEL);
        gtk_dialog_set_default_response(d, GTK_RESPONSE_OK);
    }
    gtk_window_set_title(GTK_WINDOW(dialog), utf8oftext(apptitle()).c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // rundialog keeps the timers counting while the box waits, and the dialog is destroyed only
    // after it returns.
    const int response = gtkb::rundialog(d);
    gtk_widget_destroy(dialog);
    return response;
}

// Every letter of an extension in both cases: the system's requesters match
// extensions without regard to case.
std::string casepattern(const std::string& ext) {
    // "Png" gives "*.[pP][nN][gG]". Glob characters are bracketed so they match themselves, so "["
    // becomes "[[]". Bytes of 0x80 and above are copied unchanged, and the whole pattern becomes
    // UTF-8 at the end.
    std::string p = "*.";
    for (unsigned char c : ext) {
        if (std::isalpha(c) && c < 0x80) {
            p += '[';
            p += static_cast<char>(std::tolower(c));
            p += static_cast<char>(std::toupper(c));
            p += ']';
        } else if (c == '[' || c == ']' || c == '?' || c == '*' || c == '\\') {
            p += '[';
            p += static_cast<char>(c);
            p += ']';
        } else {
            p += static_cast<char>(c);
        }
    }
    return utf8oftext(p);
}

// Only spaces count, not tabs, and an all-space string gives an empty one.
std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// "description:ext,ext;description:ext", "*" standing for every file.
void addfilters(GtkFileChooser* chooser, const std::string& filter) {
    // "Images:png, jpg;All:*" gives a filter "Images" with *.[pP][nN][gG] and *.[jJ][pP][gG], and
    // a filter "All" with "*". An entry without a colon serves as both name and extension list.
    // Empty entries, as from ";;", a trailing ";" or an empty string, add nothing. Looping while
    // start <= size still reads a last entry that has no ";".
    std::size_t start = 0;
    while (start <= filter.size()) {
        std::size_t end = filter.find(';', start);
        if (end == std::string::npos) end = filter.size();
        const std::string entry = filter.substr(start, end - start);
        start = end + 1;
        if (trim(entry).empty()) continue;
        const std::size_t colon = entry.find(':');
        const std::string desc = colon == std::string::npos ? entry : entry.substr(0, colon);
        const std::string exts = colon == std::string::npos ? entry : entry.substr(colon + 1);
        GtkFileFilter* f = gtk_file_filter_new();
        gtk_file_filter_set_name(f, utf8oftext(desc).c_str());
        std::size_t e = 0;
        while (e <= exts.size()) {
            std::size_t comma = exts.find(',', e);
            if (comma == std::string::npos) comma = exts.size();
            const std::string ext = trim(exts.substr(e, comma - e));
            e = comma + 1;
            if (ext.empty()) continue;
            if (ext == "*") gtk_file_filter_add_pattern(f, "*");
            else gtk_file_filter_add_pattern(f, casepattern(ext).c_str());
        }
        gtk_file_chooser_add_filter(chooser, f);
    }
}

std::string absolute(const std::string& ospath) {
    if (ospath.empty()) return ospath;
    // With no base, relative paths resolve against the current directory, and "." and ".." parts
    // are removed.
    gchar* abs = g_canonicalize_filename(ospath.c_str(), nullptr);
    std::string out = abs ? abs : ospath;
    g_free(abs);
    return out;
}

// The name shown in the save requester's entry must be UTF-8.
std::string displayname(const std::string& osname) {
    if (g_utf8_validate(osname.c_str(), -1, nullptr)) return osname;
    return utf8oftext(osname);
}

}  // namespace

void notify(const std::string& text, int icon) { runbox(text, icon, BOX_OK); }

// Only OK gives 1; Cancel or closing the box gives 0.
int confirm(const std::string& text, int icon) {
    return runbox(text, icon, BOX_OKCANCEL) == GTK_RESPONSE_OK ? 1 : 0;
}

// Any answer but Yes or No, closing the box included, counts as cancel.
int proceed(const std::string& text, int icon) {
    switch (runbox(text, icon, BOX_YESNOCANCEL)) {
        case GTK_RESPONSE_YES: return 1;
        case GTK_RESPONSE_NO: return 0;
        default: return -1;
    }
}

// The result goes through chosenpath together with refused, and a cancelled requester hands it an
// empty path.
std::string requestfile(const std::string& title, const std::string& filter, bool save, const std::string& initial,
                        bool* refused) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        utf8oftext(title).c_str(), gtkb::dialogparent(),
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, gtklabel("_Cancel"),
        GTK_RESPONSE_CANCEL, gtklabel(save ? "_Save" : "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // Only local files can be picked, so gtk_file_chooser_get_filename has a path to return.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // In save mode GTK itself asks before an existing file is replaced.
    if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    addfilters(chooser, filter);

    // The initial path: a folder when it ends in "\", else a file in a folder.
    if (!initial.empty()) {
        std::string folder, name;
        // "levels\one.lvl" gives folder "levels\" and name "one.lvl". "one.lvl" alone gives no
        // folder, which is read as ".", the current directory, and "levels\" gives no name.
        const std::size_t slash = initial.rfind('\\');
        if (slash == std::string::npos) {
            name = initial;
        } else {
            folder = initial.substr(0, slash + 1);
            name = initial.substr(slash + 1);
        }
        std::string osfolder = absolute(ospath(folder.empty() ? std::string(".") : folder));
        if (!osfolder.empty()) gtk_file_chooser_set_current_folder(chooser, osfolder.c_str());
        if (!name.empty()) {
            const std::string osname = ospath(name);
            // A save requester fills in the name whether or not the file exists; an open requester
            // selects the file only when it is an existing regular file.
            if (save) {
                gtk_file_chooser_set_current_name(chooser, displayname(osname).c_str());
            } else {
                const std::string full = absolute(ospath(folder + name));
                if (g_file_test(full.c_str(), G_FILE_TEST_IS_REGULAR))
                    gtk_file_chooser_set_filename(chooser, full.c_str());
            }
        }
    }

    std::string chosen;
    // Any response but accept, closing the requester included, leaves chosen empty.
    if (gtkb::rundialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
            chosen = file;
            g_free(file);
        }
    }
    gtk_widget_destroy(dialog);
    return chosenpath(chosen, refused);
}

}  // namespace plat
