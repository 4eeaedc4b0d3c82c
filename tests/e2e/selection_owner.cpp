// SPDX-License-Identifier: MIT
// A misbehaving clipboard owner for the paste tests: it takes CLIPBOARD and PRIMARY (and answers
// an XDND drop's selection the same way) and answers requests as its mode says:
//   text     offers UTF8_STRING with the text given as the second argument
//   refuse   refuses every request, TARGETS included
//   empty    offers no targets at all
//   image    offers image/png only
//   slow     like text, but each answer comes a second late
//   vanish   offers text, then gives the selection up instead of answering the data request
// Prints "ready" once it owns both selections and runs until killed or until it has lost them.
// With --drop WINDOW X Y it instead drags what it offers onto WINDOW at the root position X, Y
// over XDND and drops it there, prints "dropped" or "refused" and ends once the target is done.
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

xcb_connection_t *connection;

xcb_atom_t atom(std::string_view name)
{
    auto *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

void answer(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    xcb_flush(connection);
}

void sendTo(xcb_window_t target, xcb_atom_t type, std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = type;
    std::memcpy(message.data.data32, data.data(), sizeof message.data.data32);
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

void give(const xcb_selection_request_event_t &request, xcb_atom_t type, std::uint8_t format,
          const void *data, std::uint32_t units)
{
    // Old clients leave the property out; the target's name then stands in for it.
    const xcb_atom_t property = request.property ? request.property : request.target;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type,
                        format, units, data);
    answer(request, property);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s text|refuse|empty|image|slow|vanish [TEXT] [--drop WINDOW X Y]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string text = argc > 2 ? argv[2] : "pasted";
    const bool drag = argc > 6 && std::string_view(argv[3]) == "--drop";
    const auto dropTarget = drag ? static_cast<xcb_window_t>(std::strtoul(argv[4], nullptr, 0)) : 0;
    const auto dropX = drag ? static_cast<std::uint32_t>(std::atoi(argv[5])) : 0;
    const auto dropY = drag ? static_cast<std::uint32_t>(std::atoi(argv[6])) : 0;
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);

    const xcb_atom_t targets = atom("TARGETS"), utf8 = atom("UTF8_STRING"), png = atom("image/png");
    const xcb_atom_t xdndSelection = atom("XdndSelection");
    const std::vector<xcb_atom_t> selections =
        drag ? std::vector<xcb_atom_t>{xdndSelection}
             : std::vector<xcb_atom_t>{atom("CLIPBOARD"), XCB_ATOM_PRIMARY};

    // A server time to own the selections from: the time of a property change of our own.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 15, "selection owner");
    xcb_flush(connection);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool stamped = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (stamped)
            now = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (stamped)
            break;
    }
    for (xcb_atom_t selection : selections)
        xcb_set_selection_owner(connection, window, selection, now);
    for (xcb_atom_t selection : selections) {
        auto *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool ours = owner && owner->owner == window;
        std::free(owner);
        if (!ours) {
            std::fprintf(stderr, "could not own the selection\n");
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const xcb_atom_t xdndStatus = atom("XdndStatus"), xdndFinished = atom("XdndFinished");
    if (drag) {
        // What the drag offers: the same types its selection answers for.
        std::array<std::uint32_t, 5> enter = {window, 5u << 24, 0, 0, 0};
        if (mode == "image")
            enter[2] = png;
        else if (mode != "empty")
            enter[2] = utf8;
        sendTo(dropTarget, atom("XdndEnter"), enter);
        sendTo(dropTarget, atom("XdndPosition"),
               {window, 0, dropX << 16 | dropY, now, atom("XdndActionCopy")});
    }

    auto owned = selections.size();
    while (owned > 0) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            return 1;
        const auto type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            --owned;
        } else if (type == XCB_CLIENT_MESSAGE && drag) {
            const auto &message = *reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message.type == xdndStatus && (message.data.data32[1] & 1)) {
                sendTo(dropTarget, atom("XdndDrop"), {window, 0, now, 0, 0});
                std::printf("dropped\n");
                std::fflush(stdout);
            } else if (message.type == xdndStatus) {
                sendTo(dropTarget, atom("XdndLeave"), {window, 0, 0, 0, 0});
                std::printf("refused\n");
                owned = 0;
            } else if (message.type == xdndFinished) {
                owned = 0;
            }
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            if (mode == "slow")
                std::this_thread::sleep_for(std::chrono::seconds(1));
            if (mode == "refuse") {
                answer(request, XCB_ATOM_NONE);
            } else if (request.target == targets) {
                std::vector<xcb_atom_t> offered;
                if (mode == "image")
                    offered = {targets, png};
                else if (mode != "empty")
                    offered = {targets, utf8};
                give(request, XCB_ATOM_ATOM, 32, offered.data(),
                     static_cast<std::uint32_t>(offered.size()));
            } else if (mode == "image" && request.target == png) {
                static const unsigned char signature[] = {0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
                give(request, png, 8, signature, sizeof signature);
            } else if ((mode == "text" || mode == "slow") && request.target == utf8) {
                give(request, utf8, 8, text.data(), static_cast<std::uint32_t>(text.size()));
            } else if (mode == "vanish") {
                for (xcb_atom_t selection : selections)
                    xcb_set_selection_owner(connection, XCB_NONE, selection, request.time);
                answer(request, XCB_ATOM_NONE);
                owned = drag ? owned : 0;
            } else {
                answer(request, XCB_ATOM_NONE);
            }
        }
        std::free(event);
    }
    std::fflush(stdout);
    xcb_disconnect(connection);
    return 0;
}
