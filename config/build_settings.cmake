# Build settings: server addresses, SDK keys and secrets that code never holds
# as literals. These are development defaults; a release build passes its own
# file with -DLEAPGRID_SETTINGS_FILE=/path/to/settings.cmake, kept out of git.
# Each value may also be overridden on the command line with -D<NAME>=<value>.

set(LEAPGRID_SETTING_ENCRYPT_KEY "2580" CACHE STRING "Default 4-digit key of EncryptString")
set(LEAPGRID_SETTING_RANDOM_CHARS "0123456789ABCDEFGHJKLMNPQRSTUV" CACHE STRING
    "Alphabet of EncryptString::GetRandomKey: the ten digits and twenty upper-case letters")

# Password the save file is encrypted under (8 upper- and lower-case letters).
set(LEAPGRID_SETTING_SAVE_PASSWORD "qLmVtRwK" CACHE STRING "Password of the encrypted save file")
