-- A title exists once: unit, school year, RGM, type and parcel, and for an
-- event title ("E") its event code. The generators still test for an
-- existing title first; this index is what stops a second workstation whose
-- test ran in its own snapshot at the same moment: its insert waits for the
-- first one's transaction and is refused when that one commits.
CREATE UNIQUE INDEX UX_XOVDCAR_IDENTIDADE ON XOVDCAR COMPUTED BY (
  TRIM(CARNUMUNI) || '|' || TRIM(CARANOLET) || '|' || TRIM(CARNUMMAT) || '|' || TRIM(CARTIPPAG) || '|'
  || TRIM(CARNUMPAR) || '|' || IIF(CARTIPPAG = 'E', COALESCE(CARCODEVE, 0), 0)
);
