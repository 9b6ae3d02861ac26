// Menu bar of the GTK backend. The entries' texts and states live in our own
// records; the widgets are rebuilt from them by updatewindowmenu, so changes
// show only after a rebuild. Hot keys are registered in the platform's own
// table (matched before GTK sees a key); the menu only shows their labels.
#include "gtkbackend.h"

namespace plat {

namespace {

// "&" marks the access letter; GTK wants "_" (and "__" for a plain "_").
std::string mnemonictext(const std::string& text) {
    // A doubled "&" gives one literal "&", a lone one (a final one too) gives "_", and each "_" is
    // doubled so GTK shows it: "Save && &Quit_x" becomes "Save & _Quit__x". The escaping works on
    // the program's text, and the conversion to UTF-8 comes last.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return utf8oftext(out);
}

// Connected after GTK's own handler, so a check item has already toggled when this runs; the
// record's checked flag, not the widget, is the state that counts.
void onactivate(GtkMenuItem* item, gpointer data) {
    auto* m = static_cast<gadget*>(data);
    // The program flips check marks itself: undo GTK's own toggle.
    if (GTK_IS_CHECK_MENU_ITEM(item)) {
        GtkCheckMenuItem* check = GTK_CHECK_MENU_ITEM(item);
        if (gtk_check_menu_item_get_active(check) != (m->checked ? TRUE : FALSE)) {
            // Setting the state activates the item once more: not a second choice.
            g_signal_handlers_block_by_func(item, reinterpret_cast<gpointer>(onactivate), data);
            gtk_check_menu_item_set_active(check, m->checked ? TRUE : FALSE);
            g_signal_handlers_unblock_by_func(item, reinterpret_cast<gpointer>(onactivate), data);
        }
    }
    // Only tags of 1 and above report a choice, with the tag as the event's data; picking an entry
    // tagged 0 or less does nothing.
    if (m->tag >= 1) {
        event ev;
        ev.id = EV_MENUACTION;
        ev.data = m->tag;
        emitevent(ev);
    }
}

GtkWidget* buildentry(gadget* m, bool top) {
    GtkWidget* item;
    // An empty text gives a separator inside a menu; a top entry with empty text still becomes an
    // ordinary item.
    if (m->text.empty() && !top) {
        item = gtk_separator_menu_item_new();
    } else {
        const bool leaf = m->children.empty();
        // Only a leaf below the top that is checked at build time becomes a check item, shown
        // active at once; checking an entry later shows only after the next rebuild.
        item = (leaf && !top && m->checked) ? gtk_check_menu_item_new() : gtk_menu_item_new();
        if (GTK_IS_CHECK_MENU_ITEM(item)) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
        GtkWidget* label = gtk_label_new_with_mnemonic(mnemonictext(m->text).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        // The label and the key text share a box, the key text at the far end in GTK's accelerator
        // style; top entries never show it, and GTK never matches the key.
        if (m->hotkey && !top) {
            GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
            gtk_widget_set_hexpand(label, TRUE);
            gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
            GtkWidget* accel = gtk_label_new(utf8oftext(hotkeylabel(m->hotkey, m->hotmods)).c_str());
            gtk_style_context_add_class(gtk_widget_get_style_context(accel), "accelerator");
            gtk_label_set_xalign(GTK_LABEL(accel), 1.0f);
            gtk_box_pack_end(GTK_BOX(box), accel, FALSE, FALSE, 0);
            gtk_container_add(GTK_CONTAINER(item), box);
        } else {
            gtk_container_add(GTK_CONTAINER(item), label);
        }
        // Leaves get the handler with the record as its data, so the record must outlive the
        // widget; entries with children get a recursively built submenu instead.
        if (leaf) {
            g_signal_connect_after(item, "activate", G_CALLBACK(onactivate), m);
        } else {
            GtkWidget* sub = gtk_menu_new();
            for (gadget* child : m->children) gtk_menu_shell_append(GTK_MENU_SHELL(sub), buildentry(child, false));
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
        }
    }
    // Disabling an entry with children greys out its whole submenu.
    gtk_widget_set_sensitive(item, m->enabled ? TRUE : FALSE);
    m->widget = item;
    return item;
}

// Run before a rebuild, once the old widgets are destroyed, so no record keeps pointing at them.
void forgetwidgets(gadget* m) {
    m->widget = nullptr;
    for (gadget* child : m->children) forgetwidgets(child);
}

}  // namespace

// A window parent makes a top entry and a menu parent makes a child that shares its window; a null
// or other parent gives nullptr. The hot key is registered at once, so it works before the bar is
// built.
gadget* createmenu(const std::string& text, int tag, gadget* parent, int hotkey, int mods) {
    if (!parent) return nullptr;
    auto* m = new gadget(GK_MENU);
    m->text = text;
    m->tag = tag;
    m->hotkey = hotkey;
    m->hotmods = mods;
    if (parent->kind == GK_WINDOW) {
        m->window = parent;
        parent->topmenus.push_back(m);
    } else if (parent->kind == GK_MENU) {
        m->window = parent->window;
        m->parentmenu = parent;
        parent->children.push_back(m);
    } else {
        delete m;
        return nullptr;
    }
    setmenuhotkey(hotkey, mods, tag);
    return m;
}

// This and the other setters change only the record, which the bar shows after updatewindowmenu;
// null or non-menu gadgets are ignored.
void checkmenu(gadget* menu, bool checked) {
    if (menu && menu->kind == GK_MENU) menu->checked = checked;
}

void enablemenu(gadget* menu, bool enabled) {
    if (menu && menu->kind == GK_MENU) menu->enabled = enabled;
}

// Null or non-menu gadgets read as unchecked, disabled or empty.
bool menuchecked(gadget* menu) { return menu && menu->kind == GK_MENU && menu->checked; }

bool menuenabled(gadget* menu) { return menu && menu->kind == GK_MENU && menu->enabled; }

void setmenutext(gadget* menu, const std::string& text) {
    if (menu && menu->kind == GK_MENU) menu->text = text;
}

std::string menutext(gadget* menu) { return menu && menu->kind == GK_MENU ? menu->text : std::string(); }

// Windows made without a menu bar are left alone; otherwise the bar is emptied and the top entries
// are rebuilt in creation order.
void updatewindowmenu(gadget* window) {
    if (!window || window->kind != GK_WINDOW || !window->menubar) return;
    GList* old = gtk_container_get_children(GTK_CONTAINER(window->menubar));
    // Destroying a top item also destroys its submenu.
    for (GList* l = old; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(old);
    for (gadget* m : window->topmenus) {
        forgetwidgets(m);
        gtk_menu_shell_append(GTK_MENU_SHELL(window->menubar), buildentry(m, true));
    }
    gtk_widget_show_all(window->menubar);
}

}  // namespace plat
