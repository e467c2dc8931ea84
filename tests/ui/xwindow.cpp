// Finds a top-level X window by its title and closes it the way a window manager's
// close button does (WM_DELETE_WINDOW), so that the program sees a real close event.
//   xwindow wait TITLE SECONDS   exits 0 once a mapped window with that title exists
//   xwindow close TITLE          asks that window to close
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Own(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    auto reply =
        Own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr));
    if (!reply) {
        return {};
    }
    const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(value, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<xcb_window_t> FindMapped(xcb_connection_t* c, xcb_window_t root,
                                       const std::string& title)
{
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t w = children[i];
        auto attributes =
            Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        if (Property(c, w, netName, utf8) == title ||
            Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title) {
            return w;
        }
    }
    return std::nullopt;
}

void SendDelete(xcb_connection_t* c, xcb_window_t w)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = Atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: xwindow wait TITLE SECONDS | xwindow close TITLE\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string title = argv[2];
    // Disconnected on every return, or the sanitizer build reports the connection leaked.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xwindow: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    if (command == "wait") {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::seconds(argc > 3 ? std::atoi(argv[3]) : 10);
        while (!FindMapped(c, root, title)) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "xwindow: no window \"%s\" appeared\n", title.c_str());
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    if (command == "close") {
        // A close request that arrives in the first moments after the window maps can
        // go unanswered; a user would click again, and so does this.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::optional<xcb_window_t> w = FindMapped(c, root, title);
            if (!w && attempt == 0) {
                std::fprintf(stderr, "xwindow: no window \"%s\"\n", title.c_str());
                return 1;
            }
            if (!w) {
                return 0;
            }
            SendDelete(c, *w);
            for (int wait = 0; wait < 10 && FindMapped(c, root, title); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        std::fprintf(stderr, "xwindow: window \"%s\" stays open\n", title.c_str());
        return 1;
    }
    std::fprintf(stderr, "xwindow: unknown command %s\n", command.c_str());
    return 2;
}
