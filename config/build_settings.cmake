# Build settings: server addresses, SDK keys and secrets that code never holds
# as literals. These are development defaults; a release build passes its own
# file with -DLEAPGRID_SETTINGS_FILE=/path/to/settings.cmake, kept out of git.
# Each value may also be overridden on the command line with -D<NAME>=<value>.

set(LEAPGRID_SETTING_ENCRYPT_KEY "2580" CACHE STRING "Default 4-digit key of EncryptString")
set(LEAPGRID_SETTING_RANDOM_CHARS "0123456789ABCDEFGHJKLMNPQRSTUV" CACHE STRING
    "Alphabet of EncryptString::GetRandomKey: the ten digits and twenty upper-case letters")

# Password the save file is encrypted under (8 upper- and lower-case letters).
set(LEAPGRID_SETTING_SAVE_PASSWORD "qLmVtRwK" CACHE STRING "Password of the encrypted save file")

# Default of OverrideGameData.serverUrl: the level server's base address.
set(LEAPGRID_SETTING_LEVEL_SERVER_URL "http://127.0.0.1:10001" CACHE STRING "Base address of the level server")
# Default mail settings of the game's mails (EmailData). The password is the
# SMTP authorization code: never logged, shown or uploaded.
set(LEAPGRID_SETTING_MAIL_HOST "localhost" CACHE STRING "SMTP server host name")
set(LEAPGRID_SETTING_MAIL_SENDER "leapgrid@localhost" CACHE STRING "Sender address and SMTP login")
set(LEAPGRID_SETTING_MAIL_RECEIVER "maker@localhost" CACHE STRING "Address that receives the game's mails")
set(LEAPGRID_SETTING_MAIL_PASSWORD "devmailcodeabcde" CACHE STRING "SMTP authorization code (16 lower-case letters)")

# NTP servers of NetworkTime, "host" or "host:port": the first is asked first,
# the second when it fails. The local services answer NTP on 127.0.0.1:10123.
set(LEAPGRID_SETTING_TIME_SERVER "127.0.0.1:10123" CACHE STRING "First NTP server")
set(LEAPGRID_SETTING_TIME_SERVER2 "pool.ntp.org" CACHE STRING "Fallback NTP server")

# Distribution channel of the build (a name of ChannelManager::Channel).
set(LEAPGRID_SETTING_CHANNEL "Test" CACHE STRING "Distribution channel")
# Ad network application ids, key and placement ids: "Google" and "AppStore"
# builds have their own app id and rewarded and banner placements; every other
# channel uses the default set. The key is a secret: never logged or shown.
set(LEAPGRID_SETTING_AD_APP_ID "leapgrid" CACHE STRING "Ad network application id")
set(LEAPGRID_SETTING_AD_APP_ID_GOOGLE "leapgrid-google" CACHE STRING "Ad network application id, Google channel")
set(LEAPGRID_SETTING_AD_APP_ID_APPSTORE "leapgrid-appstore" CACHE STRING "Ad network application id, AppStore channel")
set(LEAPGRID_SETTING_AD_APP_KEY "6c656170677269646164736b65793031" CACHE STRING "Ad network application key")
set(LEAPGRID_SETTING_AD_REWARDED "rewarded_all" CACHE STRING "Rewarded video placement")
set(LEAPGRID_SETTING_AD_REWARDED_GOOGLE "rewarded_google" CACHE STRING "Rewarded video placement, Google channel")
set(LEAPGRID_SETTING_AD_REWARDED_APPSTORE "rewarded_appstore" CACHE STRING "Rewarded video placement, AppStore channel")
set(LEAPGRID_SETTING_AD_BANNER "banner_all" CACHE STRING "Banner placement")
set(LEAPGRID_SETTING_AD_BANNER_GOOGLE "banner_google" CACHE STRING "Banner placement, Google channel")
set(LEAPGRID_SETTING_AD_BANNER_APPSTORE "banner_appstore" CACHE STRING "Banner placement, AppStore channel")
set(LEAPGRID_SETTING_AD_INTERSTITIAL "interstitial_all" CACHE STRING "Interstitial placement")
# Analytics application key (a secret: never logged or shown).
set(LEAPGRID_SETTING_ANALYTICS_KEY "6c6561706772696461707073" CACHE STRING "Analytics application key")

# The statistics server (players online, redeem codes) and its test server.
set(LEAPGRID_SETTING_STATS_SERVER_URL "http://127.0.0.1:10000" CACHE STRING "Statistics server base address")
set(LEAPGRID_SETTING_STATS_TEST_SERVER_URL "http://127.0.0.1:10000" CACHE STRING "Statistics test server base address")

# The typed operator's console (Command): development builds only. Release
# builds take operator commands through the backend's per-player messages.
set(LEAPGRID_SETTING_DEVELOPMENT_CONSOLE ON CACHE BOOL "Typed console commands are run")
# Base address of the web leaderboard (the statistics server serves "lb/").
set(LEAPGRID_SETTING_DREAMLO_URL "http://127.0.0.1:10000/" CACHE STRING "Web leaderboard base address, with a trailing slash")

# The backend service (accounts, cloud save, title data, player messages) and
# the title id it names in password-reset mails.
set(LEAPGRID_SETTING_BACKEND_URL "http://127.0.0.1:10002" CACHE STRING "Backend service base address")
set(LEAPGRID_SETTING_BACKEND_TITLE_ID "Leapgrid" CACHE STRING "The game's title id on the backend")
