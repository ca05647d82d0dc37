#include "platform/qt/desktop/KeyState.h"

#include <QGuiApplication>
#include <optional>

#if PLOVENIX_XINPUT2
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QSocketNotifier>
#include <cstdlib>
#include <vector>
#endif

namespace platform {

namespace {
std::optional<bool> overridden;
}

bool ctrlAndAltDown()
{
    if (overridden) return *overridden;
    // queryKeyboardModifiers asks the window system now; keyboardModifiers() would only
    // know the state of the last input event delivered to us.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return (m & Qt::ControlModifier) && (m & Qt::AltModifier);
}

KeyStateOverride::KeyStateOverride(bool down) { overridden = down; }

KeyStateOverride::~KeyStateOverride() { overridden.reset(); }

void KeyStateOverride::set(bool down) { overridden = down; }

#if PLOVENIX_XINPUT2

// Our own X connection: Qt's is read by its own thread, and raw events selected on it would
// reach us only through Qt's native event filters, on every key the user types in any program.
struct CtrlAltWatch::X {
    xcb_connection_t* conn = nullptr;
    uint8_t xiOpcode = 0;
    std::vector<xcb_keycode_t> ctrl, alt;  // the keycodes of the Control and Mod1 modifiers
    QSocketNotifier* notifier = nullptr;

    ~X()
    {
        delete notifier;
        if (conn) xcb_disconnect(conn);
    }

    // The keycodes that act as Control and as Mod1 (Alt), as the server maps them now.
    void readModifierMap()
    {
        ctrl.clear();
        alt.clear();
        xcb_get_modifier_mapping_reply_t* r =
            xcb_get_modifier_mapping_reply(conn, xcb_get_modifier_mapping(conn), nullptr);
        if (!r) return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r);
        const int per = r->keycodes_per_modifier;
        for (int i = 0; i < per; ++i) {
            if (codes[XCB_MAP_INDEX_CONTROL * per + i]) ctrl.push_back(codes[XCB_MAP_INDEX_CONTROL * per + i]);
            if (codes[XCB_MAP_INDEX_1 * per + i]) alt.push_back(codes[XCB_MAP_INDEX_1 * per + i]);
        }
        std::free(r);
    }

    bool isModifier(uint32_t keycode) const
    {
        for (const auto& set : {&ctrl, &alt})
            for (xcb_keycode_t k : *set)
                if (k == keycode) return true;
        return false;
    }
};

CtrlAltWatch::CtrlAltWatch(QObject* parent) : QObject(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto x = std::make_unique<X>();
    x->conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x->conn)) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x->conn, &xcb_input_id);
    if (!ext || !ext->present) return;
    x->xiOpcode = ext->major_opcode;
    // Raw events need XInput 2.0; from 2.1 on they also come while another client grabs the keyboard.
    xcb_input_xi_query_version_reply_t* v =
        xcb_input_xi_query_version_reply(x->conn, xcb_input_xi_query_version(x->conn, 2, 2), nullptr);
    const bool hasXi2 = v && v->major_version >= 2;
    std::free(v);
    if (!hasXi2) return;

    x->readModifierMap();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x->conn)).data->root;
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    xcb_generic_error_t* err = xcb_request_check(x->conn, xcb_input_xi_select_events_checked(x->conn, root, 1, &mask.head));
    if (err) {
        std::free(err);
        return;
    }
    x->notifier = new QSocketNotifier(xcb_get_file_descriptor(x->conn), QSocketNotifier::Read);
    connect(x->notifier, &QSocketNotifier::activated, this, &CtrlAltWatch::readEvents);
    x_ = std::move(x);
}

CtrlAltWatch::~CtrlAltWatch() = default;

bool CtrlAltWatch::listening() const { return x_ != nullptr; }

void CtrlAltWatch::readEvents()
{
    for (;;) {
        bool modifierMoved = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_->conn)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_GE_GENERIC) {
                auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(e);
                if (ge->extension == x_->xiOpcode &&
                    (ge->event_type == XCB_INPUT_RAW_KEY_PRESS || ge->event_type == XCB_INPUT_RAW_KEY_RELEASE))
                    modifierMoved =
                        modifierMoved || x_->isModifier(reinterpret_cast<xcb_input_raw_key_press_event_t*>(e)->detail);
            } else if (type == XCB_MAPPING_NOTIFY) {
                x_->readModifierMap();
            }
            std::free(e);
        }
        if (xcb_connection_has_error(x_->conn)) {
            // The server went away; nothing more will come.
            x_->notifier->setEnabled(false);
            return;
        }
        if (!modifierMoved) return;
        // Waiting for its reply can queue further events, which the socket will not announce
        // again: the loop reads them.
        readKeys();
    }
}

void CtrlAltWatch::readKeys()
{
    xcb_query_keymap_reply_t* r = xcb_query_keymap_reply(x_->conn, xcb_query_keymap(x_->conn), nullptr);
    if (!r) return;
    auto anyDown = [&](const std::vector<xcb_keycode_t>& codes) {
        for (xcb_keycode_t k : codes)
            if (r->keys[k / 8] & (1 << (k % 8))) return true;
        return false;
    };
    const bool down = anyDown(x_->ctrl) && anyDown(x_->alt);
    std::free(r);
    if (down == down_) return;
    down_ = down;
    emit changed(down);
}

#else  // built without XInput2: the owner polls

struct CtrlAltWatch::X {};

CtrlAltWatch::CtrlAltWatch(QObject* parent) : QObject(parent) {}
CtrlAltWatch::~CtrlAltWatch() = default;
bool CtrlAltWatch::listening() const { return false; }
void CtrlAltWatch::readEvents() {}
void CtrlAltWatch::readKeys() {}

#endif

}  // namespace platform
