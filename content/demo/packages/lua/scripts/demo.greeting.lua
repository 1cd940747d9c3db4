-- Packed into the archive lua/scripts.ab; `zefhost pack content/demo OUT --encrypt` ships it
-- in the encrypted text format, which the host's loader decrypts.
return { text = "the encrypted greeting module says hello" }
