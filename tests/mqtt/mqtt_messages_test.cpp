#include "mqtt/mqtt_messages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "core/ports/remote_control.h"
#include "mqtt/mqtt_settings.h"
#include "settings/settings.h"
#include "support/temp_folder.h"

namespace pagelark {
namespace {

const MqttTopics kTopics("0123456789abcdef0123456789abcdef");

TEST(ParseCommandTest, NamesPayloadsAndRefusals) {
    const std::string cmd = kTopics.base + "/cmd/";
    const struct {
        std::string topic, payload;
        std::optional<Command> command;
        std::string address, error;  // error: a part of it
    } cases[] = {
        {cmd + "next", "", Command::Next, "", ""},
        // Home Assistant's buttons send this.
        {cmd + "pause", "PRESS", Command::Pause, "", ""},
        {cmd + "show_address", " http://a/ \r\n", Command::ShowAddress, "http://a/", ""},
        {cmd + "show_address", "http://a/\xc3\xa9", Command::ShowAddress, "http://a/\xc3\xa9", ""},
        // Never a path on the kiosk.
        {cmd + "snapshot", "/etc/passwd", Command::Snapshot, "", ""},
        {cmd + "next", std::string(4096, 'x'), Command::Next, "", ""},
        // Home Assistant's switch sends ON and OFF; a hand may type them otherwise.
        {cmd + "screen", "ON", Command::ScreenOn, "", ""},
        {cmd + "screen", " off\r\n", Command::ScreenOff, "", ""},
        {cmd + "screen", "", {}, "", "ON or OFF"},
        {cmd + "screen", "toggle", {}, "", "ON or OFF"},
        {cmd + "next", std::string(4097, 'x'), {}, "", "over 4 KiB"},
        {cmd + "show_address", "", {}, "", "needs the address"},
        {cmd + "show_address", "http://a/\xff", {}, "", "not UTF-8"},
        {cmd + "show_address", "http://a/\nhttp://b/", {}, "", "control character"},
        {cmd + "show_address", "http://a/\xc2\x85", {}, "", "control character"},
        {cmd + "NEXT", "", {}, "", "no such command"},
        // Not ours: no answer at all.
        {"pagelark/fedcba9876543210fedcba9876543210/cmd/next", "", {}, "", "not a command"},
        {kTopics.state, "", {}, "", "not a command"},
    };
    for (const auto& c : cases) {
        const CommandParse parse = ParseCommand(kTopics, c.topic, c.payload);
        const std::string where = c.topic + " " + c.payload.substr(0, 40);
        EXPECT_EQ(parse.ours, c.topic.starts_with(cmd)) << where;
        const std::string& error = parse.command.Error();
        EXPECT_EQ(parse.command ? std::optional(parse.command.Value()) : std::nullopt, c.command)
            << where;
        EXPECT_EQ(parse.address, c.address) << where;
        EXPECT_NE(error.find(c.error), std::string::npos) << where << ": " << error;
        EXPECT_EQ(error.empty(), c.error.empty()) << where << ": " << error;
    }
    // The broker would hand a retained one over again at each reconnection.
    const CommandParse retained = ParseCommand(kTopics, cmd + "next", "", true);
    EXPECT_NE(retained.command.Error().find("retained"), std::string::npos);
}

// What Home Assistant would send back on each entity's command topic is taken, every message
// names where the kiosk says it is online, and the screen's switch reads its state where the
// kiosk reports it.
TEST(DiscoveryTest, EveryCommandTopicParsesBackAndEachEntityHasItsAvailability) {
    const std::regex commandTopic("\"command_topic\":\"([^\"]+)\"");
    int commands = 0, switches = 0;
    for (const MqttMessage& message : DiscoveryMessages(kTopics, {"kiosk \"7\"", "1.2"})) {
        EXPECT_NE(message.payload.find("\"availability_topic\":\"" + kTopics.availability + "\""),
                  std::string::npos)
            << message.payload;
        EXPECT_NE(message.payload.find("\"name\":\"kiosk \\\"7\\\"\""), std::string::npos);
        std::smatch match;
        if (!std::regex_search(message.payload, match, commandTopic)) continue;
        ++commands;
        const std::string topic = match[1].str();
        if (message.topic.find("/switch/") != std::string::npos) {
            ++switches;
            EXPECT_EQ(message.topic,
                      "homeassistant/switch/pagelark_" + kTopics.machineId + "/screen/config");
            EXPECT_NE(message.payload.find("\"state_topic\":\"" + kTopics.state + "\""),
                      std::string::npos);
            std::smatch field;
            ASSERT_TRUE(
                std::regex_search(message.payload, field,
                                  std::regex(R"("value_template":"\{\{ value_json\.(\w+) \}\}")")))
                << message.payload;
            KioskStatus status;
            status.screenOn = false;
            EXPECT_NE(StateJson(status, 0).find("\"" + field[1].str() + "\":\"OFF\""),
                      std::string::npos);
        }
        const std::string payload =
            message.topic.find("/text/") != std::string::npos
                ? "https://example.org/"
                : (message.topic.find("/switch/") != std::string::npos ? "OFF" : "PRESS");
        const CommandParse parse = ParseCommand(kTopics, topic, payload);
        EXPECT_TRUE(parse.command) << topic << ": " << parse.command.Error();
    }
    EXPECT_EQ(commands, 8);
    EXPECT_EQ(switches, 1);
}

// While the broker is away the newest lines wait; the count of the others is said once.
TEST(HeldLinesTest, TheNewestWithinTheCapAndTheDroppedCounted) {
    HeldLines held(2);
    for (const char* line : {"1", "2", "3"})
        held.Hold(line);
    EXPECT_EQ(held.Take(), std::pair(std::deque<std::string>{"2", "3"}, std::size_t{1}));
    EXPECT_EQ(held.Take(), std::pair(std::deque<std::string>{}, std::size_t{0}));
}

TEST(ParseBrokerTest, SchemesHostsPortsAndRefusals) {
    const struct {
        const char* text;
        std::optional<BrokerAddress> address;
    } cases[] = {
        {"mqtt://broker", BrokerAddress{false, "broker", 1883}},
        {"mqtts://broker.example.org/", BrokerAddress{true, "broker.example.org", 8883}},
        {"mqtt://10.0.0.2:1884", BrokerAddress{false, "10.0.0.2", 1884}},
        {"mqtts://[fd00::2]:65535", BrokerAddress{true, "fd00::2", 65535}},
        {"http://broker", {}},
        {"mqtt://", {}},
        {"mqtt://broker:0", {}},
        {"mqtt://broker:65536", {}},
        {"mqtt://user:secret@broker", {}},
        {"mqtt://broker/topic", {}},
        {"mqtt://[fd00::2]x", {}},
    };
    for (const auto& c : cases) {
        const Result<BrokerAddress> parse = ParseBroker(c.text);
        EXPECT_EQ(parse ? std::optional(parse.Value()) : std::nullopt, c.address)
            << c.text << ": " << parse.Error();
    }
}

TEST(ReadMqttConfigTest, CredentialsOnlyFromAPrivateFileAndTheCaOnlyForTls) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows: a file is private by its access list, which chmod cannot set";
#else
    const testing::TempFolder folder;
    const auto file = [&](const char* name, const char* text, mode_t mode) {
        const std::string path = folder.Write(name, text);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const std::string login = file("login", "kiosk\r\npass word\r\n", 0600);
    const std::string userOnly = file("user", "kiosk", 0400);
    const std::string shared = file("shared", "kiosk\npw\n", 0640);
    const std::string blank = file("blank", "\npw\n", 0600);
    const std::string ca = file("ca.crt", "-----BEGIN CERTIFICATE-----\n", 0644);
    const struct {
        std::string broker, caFile, credentials;
        bool on;
        std::string user, password, error;  // error: a part of it
    } cases[] = {
        {"", "", login, false, "", "", ""},  // off, and nothing to say
        {"mqtts://b", ca, login, true, "kiosk", "pass word", ""},
        {"mqtts://b", "", userOnly, true, "kiosk", "", ""},
        {"mqtt://b", "", "", true, "", "", ""},
        {"mqtt://b", ca, "", false, "", "", "without TLS"},
        {"mqtts://b", folder.File("none.crt"), "", false, "", "", "none.crt"},
        {"mqtt://b", "", shared, false, "", "", "chmod 600"},
        {"mqtt://b", "", blank, false, "", "", "no user name"},
        {"mqtt://b", "", folder.path(), false, "", "", "directory"},
    };
    for (const auto& c : cases) {
        MachineSettings machine;
        machine.MqttBroker = c.broker;
        machine.MqttCaFile = c.caFile;
        machine.MqttCredentials = c.credentials;
        const Result<std::optional<MqttConfig> > read = ReadMqttConfig(machine);
        const std::string where = c.broker + " " + c.caFile + " " + c.credentials;
        ASSERT_EQ(read && read.Value(), c.on) << where << ": " << read.Error();
        EXPECT_NE(read.Error().find(c.error), std::string::npos) << where << ": " << read.Error();
        EXPECT_EQ(read.Ok(), c.error.empty()) << where << ": " << read.Error();
        if (!c.on) continue;
        EXPECT_EQ(read.Value()->user, c.user) << where;
        EXPECT_EQ(read.Value()->password, c.password) << where;
    }
#endif
}

}  // namespace
}  // namespace pagelark
