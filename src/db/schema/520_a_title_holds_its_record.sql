-- A title holds the school-year record of the student it bills, from the
-- moment it is written until its transaction ends: the record is locked in
-- the transaction that writes the title (a family title's children are
-- locked by the row that names each of them). "114 - MANUTENÇÃO MATRIC
-- CONFIRMADAS" removes the records that hold no title; a title written at
-- another workstation while 114 runs is not yet seen by it, so the lock is
-- what keeps the two apart: 114 then waits for the writer and stores
-- nothing once the writer has committed, and a writer that comes after 114
-- deleted the record stores nothing once 114 has committed. Whichever
-- loses is told that another workstation changed the same data, and
-- nothing of it is stored. A title of a student with no record of its unit
-- and year locks nothing.
-- Each statement can run again: a step cut half way is applied again whole.
CREATE OR ALTER TRIGGER MORVALINE_TITULO_SEGURA_HIS FOR XOVDCAR AFTER INSERT POSITION 0 AS DECLARE VARIABLE RGM TYPE OF COLUMN XOVDHIS.HISNUMMAT; BEGIN FOR SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = NEW.CARNUMUNI AND HISANOLET = NEW.CARANOLET AND HISNUMMAT = NEW.CARNUMMAT WITH LOCK INTO :RGM DO BEGIN END END;
CREATE OR ALTER TRIGGER MORVALINE_FAMILIA_SEGURA_HIS FOR MORVALINE_TITULO_DA_FAMILIA AFTER INSERT POSITION 0 AS DECLARE VARIABLE RGM TYPE OF COLUMN XOVDHIS.HISNUMMAT; BEGIN FOR SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = NEW.CARNUMUNI AND HISANOLET = NEW.CARANOLET AND HISNUMMAT = NEW.ALUNUMMAT WITH LOCK INTO :RGM DO BEGIN END END;
