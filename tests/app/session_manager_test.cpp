// The end of an X session as a session manager announces it: a small XSMP session manager
// (libSM over ICE, as xsm and the desktops' managers speak it) registers the real program and
// asks it to save itself for a shutdown.
#include "app/x_desktop.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <map>

namespace orvenda {
namespace {

using test::Eventually;

// Accepts clients, answers their registration and records what they tell it.
class SessionManager {
public:
    SessionManager() {
        // A client that goes away is an I/O error; libICE's own handler would end this process.
        IceSetIOErrorHandler([](IceConn) {});
        char error[256] = {};
        if (!SmsInitialize("orvenda-test", "1.0", &SessionManager::NewClient, this,
                           &SessionManager::AnyHost, sizeof error, error))
            return;
        int count = 0;
        if (!IceListenForConnections(&count, &listeners_, sizeof error, error))
            return;
        count_ = count;
        QStringList local;
        for (int i = 0; i < count_; ++i) {
            IceSetHostBasedAuthProc(listeners_[i], &SessionManager::AnyHost);
            char* id = IceGetListenConnectionString(listeners_[i]);
            // The program runs without a network of its own: only the socket files reach it.
            if (QByteArray(id).startsWith("local/") || QByteArray(id).startsWith("unix/"))
                local << QString::fromLatin1(id);
            std::free(id);
            auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(listeners_[i]),
                                                 QSocketNotifier::Read);
            IceListenObj listener = listeners_[i];
            QObject::connect(notifier, &QSocketNotifier::activated,
                             [this, listener] { Accept(listener); });
            notifiers_.emplace_back(notifier);
        }
        address_ = local.join(QLatin1Char(','));
    }
    ~SessionManager() {
        // Client connections end with the clients.
        notifiers_.clear();
        if (listeners_)
            IceFreeListenObjs(count_, listeners_);
    }

    // The value of SESSION_MANAGER for clients; empty when listening failed.
    const QString& Address() const { return address_; }

    SmsConn client = nullptr; // the last registered client
    bool saveDone = false;
    bool saveSucceeded = false;
    bool closed = false;
    std::map<std::string, std::string> properties; // CARD8 values as their number

private:
    void Accept(IceListenObj listener) {
        IceAcceptStatus status;
        IceConn ice = IceAcceptConnection(listener, &status);
        if (!ice)
            return;
        auto* notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [this, ice, notifier] {
            if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                notifier->setEnabled(false);
                closed = true;
            }
        });
        notifiers_.emplace_back(notifier);
    }

    static Bool AnyHost(char*) { return True; }

    static Status NewClient(SmsConn, SmPointer self, unsigned long* mask, SmsCallbacks* callbacks,
                            char**) {
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
                SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        callbacks->register_client = {&SessionManager::Register, self};
        callbacks->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, self};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, self};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {},
                                            self};
        callbacks->save_yourself_phase2_request = {
            [](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, self};
        callbacks->save_yourself_done = {[](SmsConn, SmPointer s, Bool success) {
                                             auto* sm = static_cast<SessionManager*>(s);
                                             sm->saveDone = true;
                                             sm->saveSucceeded = success;
                                         },
                                         self};
        callbacks->close_connection = {[](SmsConn c, SmPointer s, int count, char** reasons) {
                                           static_cast<SessionManager*>(s)->closed = true;
                                           SmFreeReasons(count, reasons);
                                           SmsCleanUp(c);
                                       },
                                       self};
        callbacks->set_properties = {&SessionManager::SetProperties, self};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                            for (int i = 0; i < count; ++i)
                                                std::free(names[i]);
                                            std::free(names);
                                        },
                                        self};
        callbacks->get_properties = {
            [](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }, self};
        return 1;
    }

    static Status Register(SmsConn conn, SmPointer self, char* previousId) {
        std::free(previousId);
        char* id = SmsGenerateClientID(conn);
        SmsRegisterClientReply(conn, id);
        std::free(id);
        static_cast<SessionManager*>(self)->client = conn;
        return 1;
    }

    static void SetProperties(SmsConn, SmPointer self, int count, SmProp** props) {
        auto* sm = static_cast<SessionManager*>(self);
        for (int i = 0; i < count; ++i) {
            const SmProp* p = props[i];
            std::string value;
            if (p->num_vals > 0 && std::strcmp(p->type, SmCARD8) == 0)
                value = std::to_string(*static_cast<unsigned char*>(p->vals[0].value));
            else if (p->num_vals > 0)
                value.assign(static_cast<char*>(p->vals[0].value), p->vals[0].length);
            sm->properties[p->name] = value;
            SmFreeProperty(props[i]);
        }
        std::free(props);
    }

    int count_ = 0;
    IceListenObj* listeners_ = nullptr;
    QString address_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

class SessionEndTest : public test::XDesktopTest {
protected:
    void SetUp() override {
        XDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sm = std::make_unique<SessionManager>();
        ASSERT_FALSE(sm->Address().isEmpty()) << "the session manager cannot listen";
        extraEnv_.insert(QStringLiteral("SESSION_MANAGER"), sm->Address());
        // No authority file of the tester's: the manager accepts any local client.
        extraEnv_.insert(QStringLiteral("ICEAUTHORITY"),
                         QString::fromStdString(dir_.str() + "no-ice-authority"));
    }

    std::unique_ptr<SessionManager> sm;
};

TEST_F(SessionEndTest, AShutdownSaveSavesRestoresAndEndsWithoutAQuestionNorARestart) {
    auto program = StartDocked();
    ASSERT_TRUE(Eventually([&] { return sm->client != nullptr; }))
        << "the program did not register";

    SmsSaveYourself(sm->client, SmSaveBoth, True, SmInteractStyleAny, False);
    ExpectEndedSavedAndRestored(*program);
    test::ProcessEventsUntil([&] { return sm->saveDone; }, test::kWaitMs);
    EXPECT_TRUE(sm->saveDone && sm->saveSucceeded) << "the save was answered before the end";
    EXPECT_EQ(sm->properties[SmRestartStyleHint], std::to_string(SmRestartNever));
    EXPECT_TRUE(TrayIcon().empty());
}

} // namespace
} // namespace orvenda
