-- The runs read "the titles of this parcel" of a unit and school year (the
-- batch, family and edition runs, once a run) and a student's titles by
-- unit, year, RGM, type and parcel. With the RGM third, the first read could
-- use only unit and year and walked every title of the year for a parcel;
-- with type and parcel before the RGM it reaches the parcel's titles alone,
-- and a student's reads still use every column (those naming no type or
-- parcel go through IX_XOVDCAR_RGM_ANO). Same columns, so no more upkeep.
DROP INDEX IX_XOVDCAR_TITULO;
CREATE INDEX IX_XOVDCAR_TITULO ON XOVDCAR (CARNUMUNI, CARANOLET, CARTIPPAG, CARNUMPAR, CARNUMMAT);
